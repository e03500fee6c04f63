/*
 * Builds the game's short effects by layering tones and noise, then gathers them with the ambience
 * and music loops into one bank. A recipe fills a local Synth, with times in seconds, and ends in
 * ToClipNormalized, so the amplitudes of its layers matter relative to each other and the last
 * argument sets the loudness. SynthesizeEffect picks the recipe for a clip index, and
 * SynthesizeSoundBank runs the recipes as tasks and files their results by index. SharedSoundBank
 * keeps one finished bank with samples and one with just the clip lengths.
 */
#include "engine/audio/SoundBank.h"

#include <cmath>
#include <cstdint>
#include <future>
#include <string>
#include <utility>

#include "engine/audio/Synth.h"

namespace hm {
namespace {

// Timbres as partial lists.
const std::vector<Partial> kSoft{{1.f, 1.f}, {2.f, 0.25f}, {3.f, 0.08f}};
// Each pair is a frequency ratio and a level. Ratios that are not whole numbers keep the partials
// from fusing into one harmonic tone, which gives the struck, metallic ring: a 1000 Hz bell also
// sounds at 2760, 5400 and 8930 Hz.
const std::vector<Partial> kBell{{1.f, 1.f}, {2.76f, 0.45f}, {5.40f, 0.22f}, {8.93f, 0.1f}};
const std::vector<Partial> kMarimba{{1.f, 1.f}, {3.93f, 0.35f}, {9.2f, 0.08f}};
const std::vector<Partial> kCoin{{1.f, 1.f}, {1.47f, 0.6f}, {2.09f, 0.4f}, {2.56f, 0.25f}, {3.4f, 0.12f}};
const std::vector<Partial> kBrass{{1.f, 1.f},   {2.f, 0.7f},  {3.f, 0.5f}, {4.f, 0.35f},
                                  {5.f, 0.22f}, {6.f, 0.14f}, {7.f, 0.08f}};
const std::vector<Partial> kMetal{{1.f, 1.f}, {2.41f, 0.8f}, {3.93f, 0.6f}, {5.37f, 0.4f}, {7.1f, 0.25f}};

// A buzzy source (1/k harmonics) for animal voices, shaped afterwards by filters.
std::vector<Partial> Reed(int count) {
    std::vector<Partial> p;
    for (int k = 1; k <= count; ++k) p.push_back({float(k), 1.f / float(k)});
    return p;
}

// The gate closes after 0.02 s, while the 0.15 s decay is still at about 76 percent of full level,
// so the ring is mostly the 0.2 s release that fades from there.
void Coin(Synth& s, float t, float freq, float amp) {
    s.Add(Tone{.start = t,
               .duration = 0.02f,
               .freq = freq,
               .amp = amp,
               .env = {0.001f, 0.15f, 0.f, 0.2f},
               .partials = kCoin,
               .brightDecay = 0.06f});
    // The pitch doubles as the noise seed, so coins of different pitch get different strike noise
    // and a given coin sounds the same on every run.
    s.Add(Noise{.start = t,
                .duration = 0.006f,
                .amp = amp * 0.5f,
                .env = {0.0005f, 0.006f, 0.f, 0.004f},
                .filter = {FilterType::Highpass, 3000.f},
                .seed = uint32_t(freq)});
}

// The ring time serves as both decay and release, and the layer lasts 0.05 s longer than it: a
// ring of 0.6 s makes 0.65 s of sound. Brightness fades on half that time scale, so the upper
// partials die first and leave the fundamental.
void Bell(Synth& s, float t, float freq, float amp, float ring) {
    s.Add(Tone{.start = t,
               .duration = 0.05f,
               .freq = freq,
               .amp = amp,
               .env = {0.002f, ring, 0.f, ring},
               .partials = kBell,
               .brightDecay = ring * 0.5f});
}

// Decay equals the gate length, so the voice has all but died when the gate closes. The pitch
// falls by a quarter over the gate, 620 Hz to 465 Hz for the hen call, while the bandpass stays at
// 1100 Hz because a cutoffEnd of 0 means no glide.
void Cluck(Synth& s, float t, float freq, float length, float amp) {
    s.Add(Tone{.start = t,
               .duration = length,
               .freq = freq,
               .freqEnd = freq * 0.75f,
               .amp = amp,
               .env = {0.003f, length, 0.f, 0.02f},
               .partials = Reed(10),
               .filter = {FilterType::Bandpass, 1100.f, 0.f, 2.f}});
}

AudioClip Click(SynthTarget out) {
    Synth s(out);
    s.Add(Tone{.duration = 0.03f,
               .freq = 1500.f,
               .freqEnd = 1000.f,
               .amp = 0.6f,
               .env = {0.001f, 0.03f, 0.f, 0.01f},
               .partials = {{1.f, 1.f}, {2.3f, 0.2f}}});
    s.Add(Noise{.duration = 0.004f,
                .amp = 0.3f,
                .env = {0.0005f, 0.004f, 0.f, 0.003f},
                .filter = {FilterType::Highpass, 2500.f}});
    return s.ToClipNormalized("click", 0.5f);
}

AudioClip PopupClose(SynthTarget out) {
    Synth s(out);
    s.Add(Tone{.duration = 0.12f,
               .freq = 700.f,
               .freqEnd = 380.f,
               .amp = 0.6f,
               .env = {0.005f, 0.12f, 0.f, 0.04f},
               .partials = kSoft});
    s.Add(Tone{.start = 0.03f,
               .duration = 0.1f,
               .freq = 350.f,
               .freqEnd = 250.f,
               .amp = 0.25f,
               .env = {0.005f, 0.1f, 0.f, 0.04f},
               .partials = kSoft});
    return s.ToClipNormalized("popup close", 0.5f);
}

// The sweep climbs an octave from 380 to 760 Hz, and the bell at 1520 Hz continues it another
// octave up, starting before the sweep's gate closes so that the two join without a gap.
AudioClip PopupOpen(SynthTarget out) {
    Synth s(out);
    s.Add(Tone{.duration = 0.12f,
               .freq = 380.f,
               .freqEnd = 760.f,
               .amp = 0.6f,
               .env = {0.005f, 0.1f, 0.2f, 0.06f},
               .partials = kSoft});
    Bell(s, 0.08f, 1520.f, 0.2f, 0.12f);
    return s.ToClipNormalized("popup open", 0.5f);
}

// A pen or decoration item: a rising arpeggio of bells with a soft shimmer.
AudioClip UnlockSparkle(SynthTarget out) {
    Synth s(out);
    // MIDI note numbers, C6 E6 G6 C7, a C major arpeggio. The bells start 0.07 s apart but last
    // 0.4 s each, so they pile up into a chord.
    const float notes[] = {84.f, 88.f, 91.f, 96.f};
    for (int i = 0; i < 4; ++i) Bell(s, 0.07f * float(i), NoteHz(notes[i]), 0.5f, 0.35f);
    s.Add(Noise{.start = 0.1f,
                .duration = 0.3f,
                .amp = 0.06f,
                .env = {0.1f, 0.2f, 0.5f, 0.4f},
                .filter = {FilterType::Bandpass, 6000.f, 8000.f, 1.5f},
                .seed = 5});
    return s.ToClipNormalized("unlock sparkle", 0.7f);
}

// A field or tree: a wooden pop and two marimba notes.
AudioClip UnlockWood(SynthTarget out) {
    Synth s(out);
    s.Add(Tone{
        .duration = 0.03f, .freq = 200.f, .freqEnd = 700.f, .amp = 0.5f, .env = {0.002f, 0.03f, 0.f, 0.02f}});
    const float notes[] = {67.f, 74.f};
    for (int i = 0; i < 2; ++i)
        s.Add(Tone{.start = 0.06f + 0.14f * float(i),
                   .duration = 0.05f,
                   .freq = NoteHz(notes[i]),
                   .amp = 0.6f,
                   .env = {0.002f, 0.35f, 0.f, 0.2f},
                   .partials = kMarimba,
                   .brightDecay = 0.1f});
    return s.ToClipNormalized("unlock wood", 0.7f);
}

// A machine: two metal clanks, then a chime.
AudioClip UnlockMachine(SynthTarget out) {
    Synth s(out);
    // Each row is a start time and a pitch. The pitch also seeds the row's noise, so the two hits
    // do not share one burst.
    const float clanks[][2] = {{0.f, 220.f}, {0.12f, 330.f}};
    for (const auto& c : clanks) {
        s.Add(Tone{.start = c[0],
                   .duration = 0.05f,
                   .freq = c[1],
                   .amp = 0.5f,
                   .env = {0.001f, 0.25f, 0.f, 0.15f},
                   .partials = kMetal,
                   .brightDecay = 0.08f});
        s.Add(Noise{.start = c[0],
                    .duration = 0.03f,
                    .amp = 0.5f,
                    .env = {0.001f, 0.03f, 0.f, 0.02f},
                    .filter = {FilterType::Bandpass, 2500.f, 0.f, 1.5f},
                    .seed = uint32_t(c[1])});
    }
    Bell(s, 0.3f, NoteHz(79.f), 0.4f, 0.4f);
    Bell(s, 0.42f, NoteHz(86.f), 0.4f, 0.5f);
    return s.ToClipNormalized("unlock machine", 0.75f);
}

// A product taken from a machine: a bubbly plop and a ding.
AudioClip MachineHarvest(SynthTarget out) {
    Synth s(out);
    s.Add(Tone{.duration = 0.06f,
               .freq = 300.f,
               .freqEnd = 900.f,
               .amp = 0.6f,
               .env = {0.003f, 0.06f, 0.f, 0.03f},
               .partials = kSoft});
    Bell(s, 0.07f, 1320.f, 0.4f, 0.2f);
    return s.ToClipNormalized("machine harvest", 0.6f);
}

AudioClip FieldRustle(SynthTarget out) {
    Synth s(out);
    const float hits[][2] = {{0.f, 0.5f}, {0.09f, 0.4f}, {0.2f, 0.45f}};
    // Counts through 11, 12 and 13. One fixed seed would repeat the same noise three times.
    uint32_t seed = 11;
    for (const auto& h : hits)
        s.Add(Noise{.start = h[0],
                    .duration = 0.06f,
                    .amp = h[1],
                    .env = {0.005f, 0.06f, 0.f, 0.03f},
                    .filter = {FilterType::Lowpass, 1800.f, 900.f},
                    .seed = seed++});
    return s.ToClipNormalized("field rustle", 0.5f);
}

AudioClip FieldDig(SynthTarget out) {
    Synth s(out);
    s.Add(Tone{
        .duration = 0.1f, .freq = 140.f, .freqEnd = 55.f, .amp = 0.8f, .env = {0.002f, 0.12f, 0.f, 0.05f}});
    s.Add(Noise{.duration = 0.12f,
                .amp = 0.5f,
                .env = {0.002f, 0.1f, 0.f, 0.08f},
                .filter = {FilterType::Lowpass, 1200.f, 400.f},
                .seed = 21});
    for (float t : {0.15f, 0.22f})
        s.Add(Noise{.start = t,
                    .duration = 0.02f,
                    .amp = 0.2f,
                    .env = {0.001f, 0.02f, 0.f, 0.02f},
                    .filter = {FilterType::Bandpass, 2000.f, 0.f, 1.f},
                    .seed = uint32_t(t * 1000.f)});
    return s.ToClipNormalized("field dig", 0.6f);
}

AudioClip FieldSwish(SynthTarget out) {
    Synth s(out);
    // The band sweeps upward over the whole 0.26 s of the noise, release included, since a filter
    // glide spans the full layer whereas a tone's pitch glide ends with its gate.
    s.Add(Noise{.duration = 0.18f,
                .amp = 0.5f,
                .env = {0.03f, 0.12f, 0.3f, 0.08f},
                .filter = {FilterType::Bandpass, 900.f, 3200.f, 1.2f},
                .seed = 31});
    s.Add(Tone{.start = 0.16f,
               .duration = 0.03f,
               .freq = 520.f,
               .amp = 0.3f,
               .env = {0.002f, 0.12f, 0.f, 0.08f},
               .partials = kSoft});
    return s.ToClipNormalized("field swish", 0.5f);
}

// A watering can: a soft hiss with droplets pattering through it.
AudioClip Watering(SynthTarget out) {
    Synth s(out);
    s.Add(Noise{.duration = 1.8f,
                .amp = 0.35f,
                .env = {0.08f, 0.1f, 1.f, 0.2f},
                .filter = {FilterType::Bandpass, 4200.f, 0.f, 0.8f},
                .seed = 41});
    // A fixed seed makes the droplets fall in the same pattern each time. Values are drawn in the
    // order pitch, start, level, so an added or moved draw changes the droplets that follow.
    SynthRandom rng(43);
    for (int i = 0; i < 45; ++i) {
        // Drawn first into a variable because the end pitch depends on it: a 1000 Hz droplet rises
        // to 1600 Hz. The latest droplet starts by 1.85 s and lasts 0.035 s, so the 2 s hiss still
        // sets the clip's length.
        float f = rng.Range(1000.f, 2600.f);
        s.Add(Tone{.start = rng.Range(0.05f, 1.85f),
                   .duration = 0.02f,
                   .freq = f,
                   .freqEnd = f * 1.6f,
                   .amp = rng.Range(0.15f, 0.3f),
                   .env = {0.001f, 0.025f, 0.f, 0.015f}});
    }
    return s.ToClipNormalized("watering", 0.55f);
}

// Hen voices: clucks and a rising "bagawk".
AudioClip HenCluckCall(SynthTarget out) {
    Synth s(out);
    for (float t : {0.f, 0.13f, 0.26f}) Cluck(s, t, 620.f, 0.05f, 0.8f);
    // Starts 0.09 s after the last cluck has faded at 0.33 s. Even the tenth harmonic at the top
    // of the glide and vibrato, near 9320 Hz, stays below the synth's limit for partials, 9922.5
    // Hz at a rate of 22 050.
    s.Add(Tone{.start = 0.42f,
               .duration = 0.22f,
               .freq = 560.f,
               .freqEnd = 900.f,
               .amp = 0.7f,
               .env = {0.01f, 0.1f, 0.7f, 0.05f},
               .partials = Reed(10),
               .vibratoHz = 18.f,
               .vibratoDepth = 0.6f,
               .filter = {FilterType::Bandpass, 1200.f, 1600.f, 2.f}});
    return s.ToClipNormalized("hen call", 0.6f);
}

// A cow: a buzzy low voice whose mouth opens from "mm" to "oo". The dairy pen picks one of
// three at random, so they differ in length and pitch.
AudioClip CowMoo(SynthTarget out, float duration, float freq, float freqEnd, const char* name) {
    Synth s(out);
    Tone voice{.duration = duration,
               .freq = freq,
               .freqEnd = freqEnd,
               .amp = 0.8f,
               .env = {0.15f, 0.2f, 0.85f, 0.35f},
               .partials = Reed(14),
               .vibratoHz = 4.5f,
               .vibratoDepth = 0.25f,
               .filter = {FilterType::Lowpass, 250.f, 800.f, 1.6f}};
    s.Add(voice);
    // The same voice again, quieter, through a narrow fixed band at 700 Hz. Pitch, vibrato and
    // starting phase are equal in both layers, so they blend as one throat with a resonance
    // instead of two cows.
    voice.amp = 0.25f;
    voice.filter = {FilterType::Bandpass, 700.f, 0.f, 3.f};
    s.Add(voice);
    return s.ToClipNormalized(name, 0.7f);
}

// A product flying to storage: a short whoosh that lands with a pop.
AudioClip FlyToStorage(SynthTarget out) {
    Synth s(out);
    s.Add(Noise{.duration = 0.22f,
                .amp = 0.4f,
                .env = {0.08f, 0.1f, 0.3f, 0.06f},
                .filter = {FilterType::Bandpass, 700.f, 2800.f, 1.5f},
                .seed = 51});
    s.Add(Tone{.start = 0.2f,
               .duration = 0.04f,
               .freq = 500.f,
               .freqEnd = 1100.f,
               .amp = 0.5f,
               .env = {0.002f, 0.05f, 0.f, 0.04f},
               .partials = kSoft});
    return s.ToClipNormalized("fly to storage", 0.55f);
}

AudioClip CoinsPaid(SynthTarget out) {
    Synth s(out);
    Coin(s, 0.f, 2100.f, 0.5f);
    Coin(s, 0.09f, 1850.f, 0.45f);
    Coin(s, 0.17f, 2300.f, 0.4f);
    return s.ToClipNormalized("coins paid", 0.6f);
}

// Level up: a brass pickup to a held chord, with bells on top.
AudioClip LevelUpFanfare(SynthTarget out) {
    Synth s(out);
    // A length above 0.3 s marks a held note, which gets a 0.5 s release and vibrato; shorter ones
    // fade in 0.06 s and stay straight. The pickup notes at 0.11 s take the short form and the
    // chord at 0.7 s the held one.
    auto brass = [&](float t, float note, float length, float amp) {
        s.Add(Tone{.start = t,
                   .duration = length,
                   .freq = NoteHz(note),
                   .amp = amp,
                   .env = {0.02f, 0.1f, 0.75f, length > 0.3f ? 0.5f : 0.06f},
                   .partials = kBrass,
                   .vibratoHz = length > 0.3f ? 5.f : 0.f,
                   .vibratoDepth = 0.1f,
                   .filter = {FilterType::Lowpass, 900.f, 3000.f, 0.9f}});
    };
    // G4, C5 and E5, one every 0.12 s, so the chord at 0.36 s falls exactly where a fourth note
    // would.
    const float pickup[] = {67.f, 72.f, 76.f};
    for (int i = 0; i < 3; ++i) brass(0.12f * float(i), pickup[i], 0.11f, 0.5f);
    for (float note : {72.f, 76.f, 79.f, 84.f}) brass(0.36f, note, 0.7f, 0.35f);
    Bell(s, 0.36f, NoteHz(96.f), 0.25f, 0.6f);
    Bell(s, 0.48f, NoteHz(100.f), 0.2f, 0.6f);
    return s.ToClipNormalized("level up", 0.8f);
}

AudioClip GoldIncome(SynthTarget out) {
    Synth s(out);
    const float coins[][2] = {
        {0.f, 1800.f}, {0.06f, 2000.f}, {0.12f, 2250.f}, {0.18f, 2500.f}, {0.26f, 2800.f}};
    for (const auto& c : coins) Coin(s, c[0], c[1], 0.45f);
    Bell(s, 0.3f, NoteHz(96.f), 0.15f, 0.3f);
    return s.ToClipNormalized("gold income", 0.65f);
}

// The fortune wheel: a push, then a ratchet that ticks slower and slower.
AudioClip WheelSpin(SynthTarget out) {
    Synth s(out);
    s.Add(Noise{.duration = 0.4f,
                .amp = 0.25f,
                .env = {0.05f, 0.3f, 0.f, 0.1f},
                .filter = {FilterType::Bandpass, 500.f, 1800.f, 1.f},
                .seed = 61});
    // Seconds to the next tick. Each gap is 7 percent longer than the one before, which is heard
    // as the wheel losing speed.
    float interval = 0.045f;
    uint32_t seed = 63;
    // The comma steps run in order: t moves on by the current gap, then the gap grows, giving
    // ticks at 0, 0.045, 0.093 s and so on. The limit of 2.6 s yields 24 ticks, the last near 2.4
    // s.
    for (float t = 0.f; t < 2.6f; t += interval, interval *= 1.07f) {
        s.Add(Noise{.start = t,
                    .duration = 0.004f,
                    .amp = 0.4f,
                    .env = {0.0005f, 0.006f, 0.f, 0.004f},
                    .filter = {FilterType::Bandpass, 3000.f, 0.f, 2.f},
                    .seed = seed++});
        s.Add(Tone{.start = t,
                   .duration = 0.005f,
                   .freq = 1700.f,
                   .amp = 0.25f,
                   .env = {0.0005f, 0.02f, 0.f, 0.01f}});
    }
    return s.ToClipNormalized("wheel spin", 0.55f);
}

// A completed sale: the register's clank, its bell, and a few coins.
AudioClip Sale(SynthTarget out) {
    Synth s(out);
    s.Add(Noise{.duration = 0.04f,
                .amp = 0.5f,
                .env = {0.001f, 0.04f, 0.f, 0.03f},
                .filter = {FilterType::Bandpass, 1800.f, 0.f, 1.2f},
                .seed = 71});
    s.Add(Tone{.duration = 0.03f,
               .freq = 400.f,
               .amp = 0.4f,
               .env = {0.001f, 0.08f, 0.f, 0.05f},
               .partials = kMetal,
               .brightDecay = 0.05f});
    Bell(s, 0.08f, NoteHz(88.f), 0.5f, 0.6f);
    Bell(s, 0.08f, NoteHz(95.f), 0.35f, 0.6f);
    // The pitch follows the start time, so the coins climb through 2100, 2160 and 2220 Hz.
    for (float t : {0.1f, 0.16f, 0.22f}) Coin(s, t, 2000.f + 1000.f * t, 0.3f);
    return s.ToClipNormalized("sale", 0.75f);
}

}  // namespace

// The numbers have gaps, such as 12, 13 and 18, for which no clip is made. An index above 1 added
// here also needs a case in SynthesizeEffect, otherwise it receives the empty default clip.
const std::vector<int>& GameClipIndices() {
    static const std::vector<int> indices{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                          14, 15, 16, 17, 19, 20, 21, 22, 27, 28, 29};
    return indices;
}

AudioClip SynthesizeEffect(int index, SynthTarget out) {
    switch (index) {
        case 2:
            return Click(out);
        case 3:
            return PopupClose(out);
        case 4:
            return PopupOpen(out);
        case 5:
            return UnlockSparkle(out);
        case 6:
            return UnlockWood(out);
        case 7:
            return UnlockMachine(out);
        case 8:
            return MachineHarvest(out);
        case 9:
            return FieldRustle(out);
        case 10:
            return FieldDig(out);
        case 11:
            return FieldSwish(out);
        case 14:
            return Watering(out);
        case 15:
            // The durations are gate times; the 0.35 s release comes on top, so the three moos
            // last 1.45, 1.15 and 1.75 s.
            return CowMoo(out, 1.1f, 118.f, 98.f, "cow moo");
        case 16:
            return CowMoo(out, 0.8f, 132.f, 112.f, "short moo");
        case 17:
            return CowMoo(out, 1.4f, 104.f, 90.f, "long moo");
        case 19:
            return HenCluckCall(out);
        case 20:
            return FlyToStorage(out);
        case 21:
            return CoinsPaid(out);
        case 22:
            return LevelUpFanfare(out);
        case 27:
            return GoldIncome(out);
        case 28:
            return WheelSpin(out);
        case 29:
            return Sale(out);
        default:
            // Reached by unknown indices and also by 0 and 1, which belong to the ambience loops.
            // The result has no name and no samples but carries the requested rate.
            return AudioClip{.name = "", .sampleRate = out.sampleRate, .samples = {}};
    }
}

SoundBank SynthesizeSoundBank(SynthTarget target) {
    // Every recipe is pure (its own seeded randomness, read-only tables), so the pieces are made
    // side by side: start-up waits for the longest piece rather than for the sum of them all.
    // Timing them takes no time worth a thread.
    const auto policy = target.samples ? std::launch::async : std::launch::deferred;
    // Under the deferred policy nothing runs until get() below, on the calling thread. The target
    // is copied into each task.
    auto music = std::async(policy, SynthesizeMusicLoop, target);
    auto ambience = std::async(policy, SynthesizeAmbience, target);
    std::vector<std::pair<int, std::future<AudioClip>>> effects;
    for (int index : GameClipIndices())
        if (index > 1) effects.emplace_back(index, std::async(policy, SynthesizeEffect, index, target));

    SoundBank bank;
    // get() waits for the task and rethrows what it threw, so a failed recipe ends the whole build
    // instead of leaving a hole in the bank.
    std::vector<AudioClip> loops = ambience.get();
    // The position in the vector becomes the clip index: songbirds go to 0 and the meadow to 1, so
    // the order in SynthesizeAmbience matters.
    for (size_t i = 0; i < loops.size(); ++i) bank.clips.Set(int(i), std::move(loops[i]));
    for (auto& [index, clip] : effects) bank.clips.Set(index, clip.get());
    bank.music = std::make_shared<const AudioClip>(music.get());
    return bank;
}

const SoundBank& SharedSoundBank(bool samples) {
    if (!samples) {
        // Each branch has its own static, so asking for the timed bank does not synthesise the
        // full one. Initialisation of a local static runs once even when threads call together;
        // the others wait for it.
        static const SoundBank timed = SynthesizeSoundBank({22050, false});
        return timed;
    }
    static const SoundBank bank = SynthesizeSoundBank();
    return bank;
}

}  // namespace hm
