// Orderly shutdown of the tasks: every published task mailbox gets CMD_ID_SHUTDOWN.
#pragma once

#include "common/pelmor_types.h"

// Sends CMD_ID_SHUTDOWN to every task mailbox published under a "T" id, except "TKBD" (the
// caller's own task) and the ids of pfcidNoKillList (zero-terminated; NULL means none), each with
// up to 500 ms for its acknowledgement; "TNVR" goes last and is waited for without limit.
void U_SHUTDOWN_vShutdown(const FOURCHARID *pfcidNoKillList);
