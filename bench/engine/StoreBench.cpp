/*
 * Times the key-value store under a game-like load: 50 writes of mixed types, then one commit per
 * frame. One benchmark measures a single frame, the other a batch of 200, both on a store of their
 * own.
 */
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"

namespace hm {
namespace {

// A store in a fresh folder under the temporary directory, removed afterwards.
struct BenchStore {
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hm-storebench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's writable buffer.
        dir = mkdtemp(pattern.data());
        store = KeyValueStore::Open(dir);
        for (int i = 0; i < 50; ++i) keys.push_back("TotalProduct" + std::to_string(i));
    }
    ~BenchStore() {
        // The store is closed before its folder is deleted.
        store.reset();
        // With an error code, a failed removal doesn't throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // One frame of game writes: counts, volumes and money text, each a new value.
    void Frame(int frame) {
        for (int i = 0; i < 30; ++i) store->SetInt(keys[i], frame + i);
        for (int i = 30; i < 40; ++i) store->SetFloat(keys[i], float(frame) * 0.25f + float(i));
        // Frame 3 writes "3040.5" to key 40.
        for (int i = 40; i < 50; ++i) store->SetString(keys[i], std::to_string(frame * 1000 + i) + ".5");
        store->CommitFrame();
    }

    std::filesystem::path dir;
    std::unique_ptr<KeyValueStore> store;
    std::vector<std::string> keys;
};

void BM_Store_FrameOf50Writes(benchmark::State& state) {
    BenchStore bench;
    // Runs on across iterations, so the values keep changing from frame to frame.
    int frame = 0;
    for (auto _ : state) bench.Frame(++frame);
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Store_FrameOf50Writes)->Unit(benchmark::kMicrosecond);

void BM_Store_10000WritesOver200Frames(benchmark::State& state) {
    BenchStore bench;
    int frame = 0;
    for (auto _ : state)
        for (int i = 0; i < 200; ++i) bench.Frame(++frame);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Store_10000WritesOver200Frames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hm
