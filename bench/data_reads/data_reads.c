// Preloaded into the app by bench/launch_order.py: writes to the file named by DATA_READS_OUT the offset in the
// program of each read of its bytes from DATA_READS_START to DATA_READS_END (hexadecimal offsets), a line each.
// The pages are protected; a read faults, and is logged, and the page is opened for that one instruction, which runs
// a single step, after which the page is closed again. With DATA_READS_OPEN_AFTER, a page stays open once it has been
// read that many times, for a game would otherwise take most of an hour; what it holds that is read later is missed.
// A read that another thread makes while a page is open is missed too, which the script's ordering can afford.
#define _GNU_SOURCE
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

enum { PageSize = 4096, TrapFlag = 0x100 };

static unsigned long programStart, first, last;
static int logFile = -1;
static __thread unsigned long opened;
static unsigned* readsOfPage;
static unsigned long readsBeforeOpening;

static void onFault(int signal, siginfo_t* info, void* context) {
    (void)signal;
    const unsigned long address = (unsigned long)info->si_addr;
    if (address < first || address >= last) {
        sigaction(SIGSEGV, &(struct sigaction){.sa_handler = SIG_DFL}, NULL);
        return;
    }
    char line[32];
    const int length = snprintf(line, sizeof line, "%lx\n", address - programStart);
    (void)!write(logFile, line, length);
    const unsigned long page = address & ~(unsigned long)(PageSize - 1);
    mprotect((void*)page, PageSize, PROT_READ);
    if (readsBeforeOpening && ++readsOfPage[(page - first) / PageSize] >= readsBeforeOpening) return;
    opened = page;
    ((ucontext_t*)context)->uc_mcontext.gregs[REG_EFL] |= TrapFlag;
}

static void afterStep(int signal, siginfo_t* info, void* context) {
    (void)signal;
    (void)info;
    if (opened) mprotect((void*)opened, PageSize, PROT_NONE);
    opened = 0;
    ((ucontext_t*)context)->uc_mcontext.gregs[REG_EFL] &= ~(unsigned long)TrapFlag;
}

static int findProgram(struct dl_phdr_info* object, size_t size, void* data) {
    (void)size;
    (void)data;
    if (object->dlpi_name[0] == '\0' && !programStart) programStart = object->dlpi_addr;
    return 0;
}

__attribute__((constructor)) static void start(void) {
    const char* from = getenv("DATA_READS_START");
    const char* to = getenv("DATA_READS_END");
    const char* out = getenv("DATA_READS_OUT");
    if (!from || !to || !out) return;
    logFile = open(out, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    dl_iterate_phdr(findProgram, NULL);
    first = (programStart + strtoul(from, NULL, 16)) & ~(unsigned long)(PageSize - 1);
    last = (programStart + strtoul(to, NULL, 16) + PageSize - 1) & ~(unsigned long)(PageSize - 1);
    readsOfPage = calloc((last - first) / PageSize, sizeof *readsOfPage);
    const char* openAfter = getenv("DATA_READS_OPEN_AFTER");
    readsBeforeOpening = openAfter ? strtoul(openAfter, NULL, 10) : 0;
    struct sigaction fault = {.sa_sigaction = onFault, .sa_flags = SA_SIGINFO | SA_NODEFER};
    struct sigaction step = {.sa_sigaction = afterStep, .sa_flags = SA_SIGINFO | SA_NODEFER};
    sigaction(SIGSEGV, &fault, NULL);
    sigaction(SIGTRAP, &step, NULL);
    mprotect((void*)first, last - first, PROT_NONE);
}
