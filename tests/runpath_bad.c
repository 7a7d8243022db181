/* A library linked with an empty and a relative RUNPATH entry: check-runpath.sh must see
   both. */
int runpath_bad(void) { return 0; }
