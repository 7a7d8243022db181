"""The exported header decoders on bytes.

Each function takes the bytes of one header block and returns a dict of its decoded fields
as text (the names `varnel headers` shows), with the decoder's status under "status" (0 when
every field was decoded). Too few bytes raise ValueError; longer input is read from its
start. general_header_1/2/3, channel_set, trace_header, sercel408_extended,
sercel408_external, sercel408_trace_block1 ... 7, io2_general_extended,
io2_line_description, io2_ancillary_p1/p2, io2_skips, io2_trace_header.
"""
from . import _varnel

__all__ = [name for name in dir(_varnel.decode) if not name.startswith("_")]
globals().update({name: getattr(_varnel.decode, name) for name in __all__})
