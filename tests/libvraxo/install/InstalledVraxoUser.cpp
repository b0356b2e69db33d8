// A program of a programmer who installed libvraxo: it sees only the
// installed headers (through pkg-config) and libvraxo.so. It plays the base
// source's test tone for five cycles into a WAV file and checks that sound
// arrived.
#include <libvraxo/Vraxo.h>
#include <platform/audio/AudioSettings.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main()
{
    const char* out = "tone.wav";
    std::remove(out);
    AudioSettings::setDevice(std::string("sndfile:") + out);
    VraxoServer::setStartMode(VraxoServer::StartMode::Manual);
    {
        VSound tone;
        if (tone.startPlaying() != 0 || !VSound::server) {
            std::fprintf(stderr, "no server\n");
            return 1;
        }
        for (int i = 0; i < 5; ++i) {
            if (VSound::server->runCycle() != 0) {
                std::fprintf(stderr, "cycle %d did not write\n", i);
                return 1;
            }
        }
    }
    VraxoServer::shutdownServer();

    std::FILE* f = std::fopen(out, "rb");
    if (!f) {
        std::fprintf(stderr, "no %s\n", out);
        return 1;
    }
    std::vector<unsigned char> bytes(1 << 20);
    size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Five 0.2 s stereo blocks of 16-bit samples at the default 44100/s.
    const size_t expected = 5 * 8820 * 2 * 2;
    if (n < 44 + expected || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
        std::fprintf(stderr, "%s holds %zu bytes, not a WAV of %zu sample bytes\n", out, n, expected);
        return 1;
    }
    size_t loud = 0;
    for (size_t i = 44; i + 1 < n; i += 2)
        if (bytes[i] != 0 || bytes[i + 1] != 0) ++loud;
    if (loud < expected / 4) {
        std::fprintf(stderr, "only %zu of the samples carry sound\n", loud);
        return 1;
    }
    std::printf("%zu sample bytes, %zu non-zero samples\n", n - 44, loud);
    return 0;
}
