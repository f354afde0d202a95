// Decoding the shipped sprite sheets: the engine's decoder (the quick path for 8-bit RGBA, RGB
// and palette PNGs) beside stb_image, the general decoder it falls back to, in the same run.
// The sheets are the largest part of the work before the first frame; the home screen waits
// for the first two. Also the halving a small window's upload adds, beside a plain copy of
// the same pixels.
#include "ShippedSheets.h"
#include "engine/assets/Image.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace {

using shipped::kSheets;
constexpr int kLast = shipped::kSheetCount - 1;

std::vector<uint8_t> readSheet(int index) {
    return shipped::readSheet(kSheets[index]);
}

void BM_EngineDecode(benchmark::State& state) {
    const std::vector<uint8_t> bytes = readSheet(int(state.range(0)));
    state.SetLabel(kSheets[state.range(0)]);
    for (auto _ : state) {
        tw::PixelBuffer rgba;
        int w = 0, h = 0;
        std::string error;
        if (!tw::image::decode(bytes.data(), bytes.size(), rgba, w, h, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(rgba.data());
    }
}

void BM_StbDecode(benchmark::State& state) {
    const std::vector<uint8_t> bytes = readSheet(int(state.range(0)));
    state.SetLabel(kSheets[state.range(0)]);
    for (auto _ : state) {
        int w = 0, h = 0, channels = 0;
        stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
        if (!px) {
            state.SkipWithError("stb could not decode the sheet");
            break;
        }
        benchmark::DoNotOptimize(px);
        stbi_image_free(px);
    }
}

bool decodeSheet(int index, tw::PixelBuffer& rgba, int& w, int& h) {
    const std::vector<uint8_t> bytes = readSheet(index);
    std::string error;
    return tw::image::decode(bytes.data(), bytes.size(), rgba, w, h, error);
}

void BM_Halve(benchmark::State& state) {
    tw::PixelBuffer rgba, out;
    int w = 0, h = 0;
    state.SetLabel(kSheets[state.range(0)]);
    if (!decodeSheet(int(state.range(0)), rgba, w, h)) {
        state.SkipWithError("cannot decode the sheet");
        return;
    }
    for (auto _ : state) {
        tw::image::halve(rgba.data(), w, h, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_CopyForComparison(benchmark::State& state) {
    tw::PixelBuffer rgba, out;
    int w = 0, h = 0;
    state.SetLabel(kSheets[state.range(0)]);
    if (!decodeSheet(int(state.range(0)), rgba, w, h)) {
        state.SkipWithError("cannot decode the sheet");
        return;
    }
    for (auto _ : state) {
        out = rgba;
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK(BM_EngineDecode)->DenseRange(0, kLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbDecode)->DenseRange(0, kLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Halve)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyForComparison)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
