#pragma once
// Shared by the fuzz targets: a silent log (the readers log every fault, which would drown
// libFuzzer's own output), a private scratch folder for readers that only take files, and a
// renderer that checks what it is handed.

#include "engine/base/Log.h"
#include "engine/platform/Renderer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz {

inline void silenceLog() {
    tw::setLogSink([](const std::string&) {});
}

// A folder of this process's own under the temp folder, made on first use and removed when
// the process exits. Each run of a target overwrites the same few names in it.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tw-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        // The exit handler may run after `dir` is gone, so it keeps a copy of its own.
        static const std::string* made = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*made, ignored);
        });
        return pattern + "/";
    }();
    return dir;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Takes every draw and checks that its index list stays inside its vertices (what a real
// renderer would read out of bounds on) and that clips are pushed and popped in pairs.
struct CheckingRenderer : tw::Renderer {
    void beginFrame(const tw::Color4B&) override {}
    void drawTriangles(tw::Texture2D*, const tw::Vertex*, int vertexCount, const uint16_t* indices,
                       int indexCount) override {
        if (vertexCount < 0 || indexCount < 0 || indexCount % 3) std::abort();
        for (int k = 0; k < indexCount; ++k)
            if (indices[k] >= vertexCount) std::abort();
    }
    void pushClip(const tw::Rect&) override { ++clips; }
    void popClip() override {
        if (--clips < 0) std::abort();
    }
    void endFrame() override {}
    int drawCallsLastFrame() const override { return 0; }
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    int clips = 0;
};

} // namespace fuzz
