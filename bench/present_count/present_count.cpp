// Preloaded into a program by bench/desktop_cpu.py (LD_PRELOAD): counts its calls of
// SDL_RenderPresent into the 8-byte file named by TW_PRESENT_COUNT (a counter the benchmark
// reads at the start and end of each measurement), then presents as usual.
#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

std::atomic<uint64_t>* counter() {
    static std::atomic<uint64_t>* mapped = []() -> std::atomic<uint64_t>* {
        const char* path = std::getenv("TW_PRESENT_COUNT");
        if (!path) return nullptr;
        const int fd = open(path, O_RDWR);
        if (fd < 0) return nullptr;
        void* at = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return at == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(at);
    }();
    return mapped;
}

} // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (auto* c = counter()) c->fetch_add(1, std::memory_order_relaxed);
    if (real) real(renderer);
}
