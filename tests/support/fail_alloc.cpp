// Test helper, not one of the programs: preloaded into a program under test
// (LD_PRELOAD), it makes the FAIL_ALLOC_AT=Nth call of malloc, calloc or
// realloc return null with errno ENOMEM; with FAIL_ALLOC_COUNT=FILE it writes
// the number of calls counted to FILE, so a sweep knows how far N goes.
//
// Only the program is counted, not the runtimes: from this library's
// constructor (after the loader and the linked libraries have initialised,
// before the program's static initialisers) to exit after the program's exit
// handlers, before the objects' destructors such as gcov's counter writing
// (on powerpc, whose C library starts programs otherwise, only at this
// library's destructor). The counter is a plain atomic: nothing here allocates.

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
// The C library's allocator under its own names, so no symbol lookup (which
// may allocate) is needed to reach it.
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<unsigned long> calls{0};
unsigned long fail_at = 0;
void *real_start_main = nullptr;

// Counts one call; true if this is the one to fail.
bool should_fail()
{
    if (counting.load(std::memory_order_relaxed) && calls.fetch_add(1, std::memory_order_relaxed) + 1 == fail_at) {
        errno = ENOMEM;
        return true;
    }
    return false;
}

__attribute__((constructor)) void start_counting()
{
    real_start_main = dlsym(RTLD_NEXT, "__libc_start_main");
    const char *number = std::getenv("FAIL_ALLOC_AT");
    fail_at = number != nullptr ? std::strtoul(number, nullptr, 10) : 0;
    counting.store(true, std::memory_order_relaxed);
}

// Stops counting and writes the count, the first time it is called.
__attribute__((destructor)) void report_count()
{
    if (!counting.exchange(false)) {
        return;
    }
    const char *path = std::getenv("FAIL_ALLOC_COUNT");
    // Nothing to report a failure to: the sweep sees a missing or short count.
    if (std::FILE *file = path != nullptr ? std::fopen(path, "w") : nullptr) {
        std::fprintf(file, "%lu\n", calls.load());
        std::fclose(file);
    }
}

} // namespace

extern "C" {

#if !defined(__powerpc__) && !defined(__powerpc64__)
// The C library's start of the program, called by its entry point: the same,
// with the loader's exit handler wrapped so that counting stops before it. The
// C library registers that handler before the program starts, so it runs last
// at exit; it runs the objects' destructors.
int __libc_start_main(int (*main)(int, char **, char **), int argc, char **argv, void (*init)(),
                      void (*fini)(), void (*loader_fini)(), void *stack_end)
{
    using start_main = int(int (*)(int, char **, char **), int, char **, void (*)(), void (*)(), void (*)(), void *);
    static void (*finish)() = nullptr;
    finish = loader_fini;
    void (*stop_then_finish)() = [] {
        report_count();
        if (finish != nullptr) {
            finish();
        }
    };
    return reinterpret_cast<start_main *>(real_start_main)(main, argc, argv, init, fini, stop_then_finish, stack_end);
}
#endif

void *malloc(std::size_t size)
{
    return should_fail() ? nullptr : __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size)
{
    return should_fail() ? nullptr : __libc_calloc(count, size);
}

void *realloc(void *pointer, std::size_t size)
{
    return should_fail() ? nullptr : __libc_realloc(pointer, size);
}

}
