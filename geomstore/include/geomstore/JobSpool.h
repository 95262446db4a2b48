#pragma once
// The folder where the main program leaves the job files it hands to a sender program: the
// user's own spool folder, "Vexlor6\Spool" in the local application data folder. It is made
// on first use so that only its user may read or write it, and the job files inherit that:
// no other user can put a job there or change one before the sender reads it.
#include <geomstore/GeomstoreApi.h>

#include <classlib/String.h>

// Its path without a trailing backslash, made when missing; empty when it can neither be
// found nor made.
GEOMSTORE_API CString GetJobSpoolFolder();
