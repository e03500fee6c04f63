/*
 * Renders the long loops: two ambience clips and the music. They are built on circular synths of a
 * fixed length, so whatever runs past the end is written at the beginning and the loop closes on
 * itself. The ambience starts from one breeze bed that is copied twice, with different sounds laid
 * over each copy. The music renders each distinct chord, bass note and melody note once as a task,
 * then mixes the results in at their places in time. Fixed seeds make the ambience repeatable.
 */
#include <algorithm>
#include <future>
#include <map>
#include <string>

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"

namespace hm {
namespace {

constexpr float kAmbienceSeconds = 12.f;
constexpr float kBirdsEnd = 10.5f;  // bird phrases end well inside the loop, so only the bed wraps

const std::vector<Partial> kBird{{1.f, 1.f}, {2.f, 0.1f}};
const std::vector<Partial> kSoft{{1.f, 1.f}, {2.f, 0.25f}, {3.f, 0.08f}};

// Gusts of low, filtered noise whose ends wrap around the loop point, plus a little leaf rustle.
Synth BreezeBed(SynthTarget out) {
    Synth bed = Synth::Circular(out, kAmbienceSeconds);
    SynthRandom rng(101);
    for (int i = 0; i < 6; ++i) {
        const float lo = rng.Range(280.f, 380.f), hi = rng.Range(550.f, 750.f);
        const bool rising = i % 2 == 0;
        // A gust lasts 2.6 s plus a 2 s release while the next begins 1.4 to 2.6 s later, so they
        // overlap. The last one starts at 10 s or later and runs to at least 14.6 s, so its tail
        // covers the opening of the loop.
        bed.Add(Noise{.start = 2.f * float(i) + rng.Range(0.f, 0.6f),
                      .duration = 2.6f,
                      .amp = rng.Range(0.7f, 1.f),
                      .env = {1.2f, 0.f, 1.f, 2.f},
                      .filter = {FilterType::Lowpass, rising ? lo : hi, rising ? hi : lo, 0.9f},
                      .seed = 103u + uint32_t(i)});
    }
    for (int i = 0; i < 4; ++i)
        bed.Add(Noise{.start = 3.f * float(i) + rng.Range(0.f, 1.f),
                      .duration = 1.5f,
                      .amp = 0.08f,
                      .env = {0.6f, 0.f, 1.f, 1.2f},
                      .filter = {FilterType::Bandpass, 2600.f, 0.f, 0.8f},
                      .seed = 111u + uint32_t(i)});
    return bed;
}

// Sings three to six short notes, each rising by 15 to 35 percent from one shared pitch. The
// number of draws from rng depends on the count, so a change here also shifts what the caller
// draws next. Six notes take at most 5 * 0.13 + 0.07 + 0.02 = 0.74 s, under the one second that
// Songbirds leaves for a phrase.
void Chirps(Synth& s, SynthRandom& rng, float t, float amp) {
    const int count = 3 + int(rng.Next() % 4);
    const float f = rng.Range(2800.f, 3600.f);
    for (int i = 0; i < count; ++i) {
        s.Add(Tone{.start = t,
                   .duration = rng.Range(0.04f, 0.07f),
                   .freq = f,
                   .freqEnd = f * rng.Range(1.15f, 1.35f),
                   .amp = amp,
                   .env = {0.005f, 0.05f, 0.3f, 0.02f},
                   .partials = kBird});
        t += rng.Range(0.09f, 0.13f);
    }
}

void Trill(Synth& s, SynthRandom& rng, float t, float amp) {
    const float f = rng.Range(3000.f, 3600.f);
    s.Add(Tone{.start = t,
               .duration = 0.4f,
               .freq = f,
               .freqEnd = f * 0.9f,
               .amp = amp * 0.7f,
               .env = {0.03f, 0.1f, 0.7f, 0.05f},
               .partials = kBird,
               .vibratoHz = 25.f,
               .vibratoDepth = 1.5f});
}

void Whistle(Synth& s, float t, float amp) {
    s.Add(Tone{.start = t,
               .duration = 0.15f,
               .freq = 2600.f,
               .freqEnd = 3400.f,
               .amp = amp,
               .env = {0.02f, 0.05f, 0.8f, 0.03f}});
    s.Add(Tone{.start = t + 0.19f,
               .duration = 0.2f,
               .freq = 3000.f,
               .freqEnd = 2200.f,
               .amp = amp,
               .env = {0.02f, 0.05f, 0.8f, 0.04f}});
}

void Cuckoo(Synth& s, float t, float amp) {
    s.Add(Tone{.start = t,
               .duration = 0.18f,
               .freq = 660.f,
               .freqEnd = 640.f,
               .amp = amp,
               .env = {0.03f, 0.1f, 0.8f, 0.1f},
               .partials = kSoft});
    s.Add(Tone{.start = t + 0.3f,
               .duration = 0.25f,
               .freq = 550.f,
               .freqEnd = 530.f,
               .amp = amp,
               .env = {0.03f, 0.1f, 0.8f, 0.12f},
               .partials = kSoft});
}

// Morning songbirds over the breeze.
Synth Songbirds(const Synth& bed) {
    // Works on a copy, so the bed stays untouched for Meadow.
    Synth s = bed;
    SynthRandom rng(201);
    for (int k = 0; k < 9; ++k) {
        // Phrases start about 1.1 s apart with some jitter. The ninth could fall as late as 9.6 s,
        // and the cap of 9.5 s leaves each phrase a second to finish before kBirdsEnd.
        const float t = std::min(0.4f + 1.1f * float(k) + rng.Range(0.f, 0.4f), kBirdsEnd - 1.f);
        const float amp = rng.Range(0.15f, 0.35f);
        // Remainders 2 and 3 both lead to chirps, so they come up about twice as often as a trill
        // or a whistle.
        switch (rng.Next() % 4) {
            case 0:
                Trill(s, rng, t, amp);
                break;
            case 1:
                Whistle(s, t, amp);
                break;
            default:
                Chirps(s, rng, t, amp);
                break;
        }
    }
    return s;
}

// A breezier meadow: stronger gusts, a distant cuckoo and far-off chirps.
Synth Meadow(const Synth& bed) {
    Synth s = bed;
    SynthRandom rng(301);
    for (float t : {1.f, 6.f})
        s.Add(Noise{.start = t + rng.Range(0.f, 1.f),
                    .duration = 1.5f,
                    .amp = 0.8f,
                    .env = {1.f, 0.f, 1.f, 1.5f},
                    .filter = {FilterType::Lowpass, 400.f, 900.f, 0.9f},
                    .seed = 303u + uint32_t(t)});
    Cuckoo(s, 2.5f, 0.18f);
    Cuckoo(s, 8.f, 0.16f);
    for (float t : {4.5f, 6.2f, 9.3f}) Chirps(s, rng, t, 0.08f);
    return s;
}

// The soft music loop: 8 bars at 80 beats a minute (24 s) in C major, pads, a plucked bass and a
// pentatonic melody with an echo. The synth is circular, so pad tails and echoes of the last bar
// fall onto the first and the loop has no seam.
constexpr float kBeat = 0.75f;
constexpr float kBar = 4.f * kBeat;

struct Note {
    float beat;    // from the start of the loop
    float length;  // in beats
    float midi;
};

const std::vector<Note>& Melody() {
    static const std::vector<Note> notes = [] {
        // Per bar: (length in beats, note) pairs; every note is from C D E G A.
        const std::vector<std::vector<std::pair<float, float>>> bars{
            {{1, 76}, {1, 79}, {1, 81}, {1, 79}},
            {{1.5f, 76}, {0.5f, 74}, {1, 72}, {1, 69}},
            {{1, 72}, {1, 74}, {1, 76}, {1, 79}},
            {{1.5f, 74}, {0.5f, 76}, {2, 74}},
            {{1, 79}, {0.5f, 81}, {0.5f, 79}, {1, 76}, {1, 72}},
            {{1, 74}, {1, 76}, {1.5f, 79}, {0.5f, 76}},
            {{1, 81}, {1, 79}, {1, 76}, {1, 74}},
            {{1, 74}, {0.5f, 72}, {0.5f, 74}, {2, 67}},
        };
        std::vector<Note> out;
        for (size_t b = 0; b < bars.size(); ++b) {
            // A bar starts at four times its number and its notes follow one another, so the
            // lengths in a bar must add up to 4 or it would leave a gap or run into the next. Bar
            // 1 yields beats 4, 5.5, 6 and 7.
            float beat = 4.f * float(b);
            for (auto [length, midi] : bars[b]) {
                out.push_back({beat, length, midi});
                beat += length;
            }
        }
        return out;
    }();
    return notes;
}

}  // namespace

// The louder of the two mixes is brought to a peak of 0.35 and the other gets the same gain. The
// 1e-6 keeps the division finite when both peaks are 0, as they are for a target without samples.
// The order of the clips decides their index in the bank.
std::vector<AudioClip> SynthesizeAmbience(SynthTarget target) {
    const Synth bed = BreezeBed(target);
    const Synth birds = Songbirds(bed);
    const Synth meadow = Meadow(bed);
    // One gain for both keeps the shared bed identical in each, which is what makes any pair meet.
    const float gain = 0.35f / std::max({birds.Peak(), meadow.Peak(), 1e-6f});
    std::vector<AudioClip> clips;
    clips.push_back(birds.ToClip("ambience songbirds", gain));
    clips.push_back(meadow.ToClip("ambience meadow", gain));
    return clips;
}

AudioClip SynthesizeMusicLoop(SynthTarget target) {
    Synth s = Synth::Circular(target, 8.f * kBar);
    const std::vector<std::vector<float>> chords{{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {59, 62, 67},
                                                 {60, 64, 67}, {59, 64, 67}, {57, 60, 65}, {59, 62, 67}};
    const float roots[8] = {48, 45, 41, 43, 48, 40, 41, 43};
    // Repeated chords, bass notes and melody notes are rendered once, each on its own thread (a
    // render reads nothing shared), and then mixed in where they fall in a fixed order, so the
    // loop is the same on every start-up.
    const auto policy = target.samples ? std::launch::async : std::launch::deferred;
    // The tones are moved into the task and the target copied, so nothing refers back to this
    // function's locals. A part is an ordinary synth that grows to hold its release; wrapping
    // happens when it is mixed. share() lets get() be called again for a repeat.
    auto render = [target, policy](std::vector<Tone> tones) {
        return std::async(policy,
                          [target, tones = std::move(tones)] {
                              Synth part(target);
                              for (const Tone& tone : tones) part.Add(tone);
                              return part;
                          })
            .share();
    };
    std::map<std::vector<float>, std::shared_future<Synth>> pads;
    std::map<float, std::shared_future<Synth>> basses;
    for (int bar = 0; bar < 8; ++bar) {
        const std::vector<float>& chord = chords[size_t(bar)];
        // Checked beforehand because the argument of emplace would start a render even for a chord
        // already present. Eight bars need five pads.
        if (!pads.contains(chord)) {
            std::vector<Tone> tones;
            // A pad lasts 3 s plus a 1.2 s release, so it fades under the next chord; that of the
            // last bar, from 21 to 25.2 s, ends in the first 1.2 s of the loop.
            for (float midi : chord)
                tones.push_back(Tone{.duration = kBar,
                                     .freq = NoteHz(midi),
                                     .amp = 0.1f,
                                     .env = {0.8f, 0.5f, 0.8f, 1.2f},
                                     .partials = {{1.f, 1.f}, {2.f, 0.3f}, {3.f, 0.1f}},
                                     .detune = 7.f});
            pads.emplace(chord, render(std::move(tones)));
        }
        if (!basses.contains(roots[bar]))
            basses.emplace(roots[bar], render({Tone{.duration = 0.9f,
                                                    .freq = NoteHz(roots[bar]),
                                                    .amp = 0.3f,
                                                    .env = {0.01f, 0.6f, 0.3f, 0.3f},
                                                    .partials = {{1.f, 1.f}, {2.f, 0.4f}, {3.f, 0.1f}}}}));
    }
    const std::vector<Partial> pluck{{1.f, 1.f}, {2.f, 0.3f}, {3.f, 0.1f}, {4.2f, 0.05f}};
    std::map<std::pair<float, float>, std::shared_future<Synth>> plucks;
    // Length is part of the key because it sets the gate: one beat gives 0.75 * 0.9 = 0.675 s. The
    // 32 notes share 16 renders.
    for (const Note& n : Melody())
        if (!plucks.contains({n.length, n.midi}))
            plucks.emplace(std::pair{n.length, n.midi}, render({Tone{.duration = n.length * kBeat * 0.9f,
                                                                     .freq = NoteHz(n.midi),
                                                                     .amp = 0.3f,
                                                                     .env = {0.008f, 0.5f, 0.25f, 0.35f},
                                                                     .partials = pluck,
                                                                     .brightDecay = 0.25f}}));

    for (int bar = 0; bar < 8; ++bar) {
        const float t = kBar * float(bar);
        s.Mix(pads.at(chords[size_t(bar)]).get(), t);
        const Synth& bass = basses.at(roots[bar]).get();
        s.Mix(bass, t);
        s.Mix(bass, t + 2.f * kBeat);
    }
    for (const Note& n : Melody()) {
        const Synth& note = plucks.at({n.length, n.midi}).get();
        s.Mix(note, n.beat * kBeat);
        // Half a beat later at a third of the level. The last note begins at 22.5 s and its echo
        // ends at 24.575 s, so 0.575 s of it lands on the start.
        s.Mix(note, n.beat * kBeat + 0.375f, 1.f / 3.f);  // the echo
    }
    return s.ToClipNormalized("music", 0.7f);
}

}  // namespace hm
