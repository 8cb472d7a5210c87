// Machine operations: logged, never run.
#include "Platform/host/host_ops.h"

#include "LSVC/l_log.h"

void HOST_OPS_vRun(const char *pcCommand)
{
    log_me("host operation: %s", pcCommand != nullptr ? pcCommand : "");
}
