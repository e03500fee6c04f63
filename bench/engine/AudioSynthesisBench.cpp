/*
 * Times sound synthesis at 22050 Hz, first as a whole bank and then as music, ambience and effects
 * apart, so that a change in the total can be traced to a part. DoNotOptimize keeps the compiler
 * from dropping the unused results.
 */
#include <benchmark/benchmark.h>

#include "engine/audio/SoundBank.h"

namespace {

// Start-up cost of the whole sound bank: every effect, both ambience loops and the music.
void BM_SynthesizeSoundBank(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(hm::SynthesizeSoundBank(22050));
    state.SetLabel("22050 Hz mono");
}
BENCHMARK(BM_SynthesizeSoundBank)->Unit(benchmark::kMillisecond);

void BM_SynthesizeMusicLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(hm::SynthesizeMusicLoop(22050));
}
BENCHMARK(BM_SynthesizeMusicLoop)->Unit(benchmark::kMillisecond);

void BM_SynthesizeAmbience(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(hm::SynthesizeAmbience(22050));
}
BENCHMARK(BM_SynthesizeAmbience)->Unit(benchmark::kMillisecond);

void BM_SynthesizeEffects(benchmark::State& state) {
    // One iteration covers all clip indices above 1, so the time is for the set.
    for (auto _ : state)
        for (int index : hm::GameClipIndices())
            if (index > 1) benchmark::DoNotOptimize(hm::SynthesizeEffect(index, 22050));
}
BENCHMARK(BM_SynthesizeEffects)->Unit(benchmark::kMillisecond);

}  // namespace
