// The baselines of bench/desktop_cpu.py: an SDL window of the game's size that does what the
// cheapest game could, measured from outside beside the game in the same run.
//   wait:  draws once, then waits for events (what a still screen should cost);
//   quad:  draws one textured, blended quad over the whole window every 16 ms.
// Usage: bench_desktop_baseline wait|quad [WIDTH HEIGHT]   (450 x 800 by default)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

SDL_Texture* makeTexture(SDL_Renderer* r) {
    constexpr int kSide = 256;
    std::vector<Uint32> px(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i)
        px[size_t(i)] = 0xC0000000u | Uint32(i * 2654435761u >> 8);
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), kSide * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void draw(SDL_Renderer* r, SDL_Texture* t, int frame) {
    SDL_SetRenderDrawColor(r, 20, 40, Uint8(frame % 256), 255);
    SDL_RenderClear(r);
    if (t) SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
}

} // namespace

int main(int argc, char** argv) {
    const bool quad = argc > 1 && !std::strcmp(argv[1], "quad");
    if (argc < 2 || (!quad && std::strcmp(argv[1], "wait") != 0)) {
        std::fprintf(stderr, "usage: %s wait|quad [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const int w = argc > 3 ? std::atoi(argv[2]) : 450, h = argc > 3 ? std::atoi(argv[3]) : 800;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* win = SDL_CreateWindow(quad ? "baseline quad" : "baseline wait",
                                       SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) return 1;
    SDL_Texture* t = makeTexture(r);
    int frame = 0;
    draw(r, t, frame);
    for (;;) {
        SDL_Event e;
        if (!quad) {
            if (!SDL_WaitEvent(&e)) break;
            if (e.type == SDL_QUIT) break;
            if (e.type == SDL_WINDOWEVENT) draw(r, t, frame);
            continue;
        }
        bool quit = false;
        while (SDL_PollEvent(&e))
            quit = quit || e.type == SDL_QUIT;
        if (quit) break;
        draw(r, t, ++frame);
        SDL_Delay(16);
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
