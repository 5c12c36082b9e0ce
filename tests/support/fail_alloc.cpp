// Test helper, not one of the programs: a library preloaded into a program
// under test (LD_PRELOAD) that makes one allocation fail. FAIL_ALLOC_AT=N
// makes the Nth call of malloc, calloc or realloc return a null pointer with
// errno ENOMEM; every other call goes to the C library's own allocator. With
// FAIL_ALLOC_COUNT=FILE the number of calls counted is written to FILE at
// exit, so a sweep knows how far N goes.
//
// Counting starts when this library's constructor runs: after the loader and
// the libraries the program links (the C and C++ runtimes, the XML library)
// have initialised themselves, before the program's own static initialisers
// and main. It stops at exit after the program's own exit handlers, before
// the objects' destructors, among them the writing of gcov's counters in a
// coverage build (on powerpc, whose C library starts programs with other
// arguments, only at this library's destructor, after those). Failing the
// runtimes' allocations at start or at exit would test them, not the program.
// Nothing here allocates once counting has started: the counter is a plain
// atomic, the report is formatted into a stack buffer and written with write(2).

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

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

unsigned long parse_number(const char *text)
{
    unsigned long value = 0;
    for (; text != nullptr && *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + static_cast<unsigned long>(*text - '0');
    }
    return value;
}

// Counts one call; true if this is the one to fail.
bool should_fail()
{
    if (!counting.load(std::memory_order_relaxed)) {
        return false;
    }
    const unsigned long number = calls.fetch_add(1, std::memory_order_relaxed) + 1;
    if (number == fail_at) {
        errno = ENOMEM;
        return true;
    }
    return false;
}

__attribute__((constructor)) void start_counting()
{
    fail_at = parse_number(std::getenv("FAIL_ALLOC_AT"));
    counting.store(true, std::memory_order_relaxed);
}

// Stops counting and writes the count, the first time it is called.
__attribute__((destructor)) void report_count()
{
    if (!counting.exchange(false)) {
        return;
    }
    const char *path = std::getenv("FAIL_ALLOC_COUNT");
    if (path == nullptr) {
        return;
    }
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lu\n", calls.load(std::memory_order_relaxed));
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || length <= 0) {
        return;
    }
    if (write(fd, line, static_cast<std::size_t>(length)) != length) {
        // Nothing to report it to: the sweep sees a missing or short count.
    }
    close(fd);
}

#if !defined(__powerpc__) && !defined(__powerpc64__)
using start_main_function = int(int (*)(int, char **, char **), int, char **, void (*)(), void (*)(),
                                 void (*)(), void *);
start_main_function *real_start_main = nullptr;
void (*real_loader_fini)() = nullptr;

// Before counting starts: the lookup may allocate.
__attribute__((constructor(101))) void find_start_main()
{
    real_start_main = reinterpret_cast<start_main_function *>(dlsym(RTLD_NEXT, "__libc_start_main"));
}

// The loader's exit handler, which runs the objects' destructors: the C
// library registers it before the program starts, so it runs last at exit.
void stop_then_finish()
{
    report_count();
    if (real_loader_fini != nullptr) {
        real_loader_fini();
    }
}
#endif

} // namespace

extern "C" {

#if !defined(__powerpc__) && !defined(__powerpc64__)
// The C library's start of the program, called by its entry point: the same,
// with the loader's exit handler wrapped so that counting stops before it.
int __libc_start_main(int (*main)(int, char **, char **), int argc, char **argv, void (*init)(),
                      void (*fini)(), void (*loader_fini)(), void *stack_end)
{
    real_loader_fini = loader_fini;
    return real_start_main(main, argc, argv, init, fini, stop_then_finish, stack_end);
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
