/* Varnel: SEG-D, recorder and SEG-2 header decoders, sample converters and helpers.
   Every function is exported from libvarnel.so with C linkage. */
#ifndef VARNEL_H
#define VARNEL_H

#include "varnel/api.h"
#include "varnel/fields.h"
#include "varnel/helpers.h"
#include "varnel/iosystem2.h"
#include "varnel/seg2.h"
#include "varnel/segd.h"
#include "varnel/sercel.h"
#include "varnel/vqc88.h"

#endif
