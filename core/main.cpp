// Process entry: options, then the unit's start.
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "LSVC/l_ids.h"
#include "LSVC/l_log.h"
#include "LSVC/l_task.h"
#include "core/h_main.h"

namespace {

// A decimal number as the option's value: leading digits, 0 when there are none; values beyond
// the 32-bit range are held at its top.
U32 u32ParseNumber(const char *pcText)
{
    char *pcEnd = nullptr;
    const long long llValue = std::strtoll(pcText, &pcEnd, 10);
    if (llValue < 0) return 0;
    if (llValue > 0xFFFFFFFFll) return 0xFFFFFFFFu;
    return static_cast<U32>(llValue);
}

// "task_add" / "task_rem": a comma-separated list of task numbers 1..69. Numbers outside the
// table are logged and ignored.
void vSetTasks(const char *pcList, BOOLEAN bDisabled)
{
    const char *pc = pcList;
    while (*pc != '\0') {
        const char *pcComma = std::strchr(pc, ',');
        const size_t len = (pcComma != nullptr) ? static_cast<size_t>(pcComma - pc) : std::strlen(pc);
        if (len > 0) {
            char acNumber[16];
            const size_t copy = len < sizeof(acNumber) - 1 ? len : sizeof(acNumber) - 1;
            std::memcpy(acNumber, pc, copy);
            acNumber[copy] = '\0';
            const U32 u32Task = u32ParseNumber(acNumber);
            if (u32Task >= 1 && u32Task <= static_cast<U32>(ntasks)) {
                task_disabled[u32Task - 1] = bDisabled;
            } else {
                log_me("task number %s out of range, ignored", acNumber);
            }
        }
        if (pcComma == nullptr) break;
        pc = pcComma + 1;
    }
}

void vParseOptions(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *pcWord = argv[i];
        auto pcValue = [&]() -> const char * {
            if (i + 1 >= argc) bail_out("specifier required for argument %s", pcWord);
            return argv[++i];
        };

        if (std::strcmp(pcWord, "task_flush") == 0) {
            for (BOOLEAN &bDisabled : task_disabled) bDisabled = TRUE;
        } else if (std::strcmp(pcWord, "task_add") == 0) {
            vSetTasks(pcValue(), FALSE);
        } else if (std::strcmp(pcWord, "task_rem") == 0) {
            vSetTasks(pcValue(), TRUE);
        } else if (std::strcmp(pcWord, "quit_sec") == 0) {
            quit_seconds = static_cast<U64>(u32ParseNumber(pcValue())) * 1000u;
        } else if (std::strcmp(pcWord, "debug_sec") == 0) {
            debug_seconds = u32ParseNumber(pcValue());
        } else if (std::strcmp(pcWord, "fake_key") == 0) {
            opt_fakekey = u32ParseNumber(pcValue());
        } else if (std::strcmp(pcWord, "sleeper") == 0) {
            opt_sleeper = static_cast<U64>(u32ParseNumber(pcValue())) * 1000u;
        } else if (std::strcmp(pcWord, "fake_transducer") == 0) {
            opt_fake_transducer = TRUE;
        } else if (std::strcmp(pcWord, "no_log") == 0) {
            opt_nolog = TRUE;
        } else if (std::strcmp(pcWord, "no_adc") == 0) {
            opt_noadc = TRUE;
        } else if (std::strcmp(pcWord, "fsync") == 0) {
            opt_fsync = TRUE;
        } else if (std::strcmp(pcWord, "nodisclaimer") == 0) {
            opt_nodisclaimer = TRUE;
        } else if (std::strcmp(pcWord, "notone") == 0) {
            opt_notone = TRUE;
        } else {
            bail_out("invalid argument %s", pcWord);
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    log_me("%s start", model_string);
    vParseOptions(argc, argv);
    Main();
    log_me("main exited");
    return 0;
}
