// 1 KiB records through the AES PHM format, beside the bare primitives over the same bytes.
// Loading a database decrypts every record, so PHM decryption is the hot path.
#include "bench/BenchmarkRun.h"
#include "common/crypt/ZRAESEncDec.h"
#include "platform/AllocatorSettings.h"

#include <benchmark/benchmark.h>
#include <cryptopp/aes.h>
#include <cryptopp/hmac.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>

#include <vector>

namespace {

// Also the factor in each SetBytesProcessed call, so all four throughputs count plaintext bytes,
// whatever message.length is.
constexpr int RECORD = 1024;
const unsigned char PASSWORD[] = "correct horse battery staple";

std::vector<unsigned char> record()
{
    std::vector<unsigned char> bytes(RECORD);
    // The cast keeps the low byte: i = 8 gives 255, i = 9 gives 286, stored as 30. The bytes are
    // the same on every run.
    for (int i = 0; i < RECORD; ++i)
        bytes[i] = static_cast<unsigned char>(i * 31 + 7);
    return bytes;
}

zrcrypt::ZRAESEncDec keyed()
{
    zrcrypt::ZRAESEncDec encDec;
    // sizeof counts the closing zero, 29 bytes in all; less 1 leaves the 28 characters.
    encDec.setPassword(PASSWORD, sizeof PASSWORD - 1);
    return encDec;
}

void PHM_Decrypt(benchmark::State& state)
{
    const auto encDec = keyed();
    const auto plain = record();
    // Encrypted once, ahead of the timed loop, which decrypts this same message on each pass.
    const auto message = encDec.encrypt(plain.data(), RECORD);
    for (auto _ : state) {
        auto out = encDec.decrypt(message.data, message.length);
        benchmark::DoNotOptimize(out.data);
    }
    state.SetBytesProcessed(state.iterations() * RECORD);
}

void PHM_Encrypt(benchmark::State& state)
{
    const auto encDec = keyed();
    const auto plain = record();
    for (auto _ : state) {
        auto out = encDec.encrypt(plain.data(), RECORD);
        benchmark::DoNotOptimize(out.data);
    }
    state.SetBytesProcessed(state.iterations() * RECORD);
}

// The bare primitives: AES-256-CFB and HMAC-SHA1 keyed once, one IV per record, tag checked before decrypting.
struct Bare {
    unsigned char key[32] = {1, 2, 3};
    unsigned char iv[16] = {4, 5, 6};
    // Must stay declared after key: members are initialised in declaration order, and this one
    // reads key.
    CryptoPP::HMAC<CryptoPP::SHA1> mac{key, sizeof key};
};

void Bare_Decrypt(benchmark::State& state)
{
    Bare bare;
    // The plain pattern stands in for ciphertext: what it decrypts to is meaningless, but the work
    // is the same, and the tag below is computed over it so that the check passes.
    auto bytes = record();
    unsigned char tag[20];
    bare.mac.CalculateDigest(tag, bytes.data(), bytes.size());
    CryptoPP::CFB_Mode<CryptoPP::AES>::Decryption cipher(bare.key, sizeof bare.key, bare.iv);
    std::vector<unsigned char> out(RECORD);
    for (auto _ : state) {
        if (!bare.mac.VerifyDigest(tag, bytes.data(), bytes.size()))
            state.SkipWithError("tag");
        // CFB carries its feedback from call to call; without this, the next pass would go on from
        // the last record's end instead of the IV. The key schedule is kept.
        cipher.Resynchronize(bare.iv);
        cipher.ProcessData(out.data(), bytes.data(), RECORD);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * RECORD);
}

void Bare_Encrypt(benchmark::State& state)
{
    Bare bare;
    const auto plain = record();
    CryptoPP::CFB_Mode<CryptoPP::AES>::Encryption cipher(bare.key, sizeof bare.key, bare.iv);
    std::vector<unsigned char> out(RECORD);
    unsigned char tag[20];
    for (auto _ : state) {
        cipher.Resynchronize(bare.iv);
        cipher.ProcessData(out.data(), plain.data(), RECORD);
        // The tag covers the ciphertext, so this must follow ProcessData.
        bare.mac.CalculateDigest(tag, out.data(), RECORD);
        benchmark::DoNotOptimize(tag);
    }
    state.SetBytesProcessed(state.iterations() * RECORD);
}

} // namespace

// Registration order is run order, which puts each PHM figure next to its bare counterpart.
BENCHMARK(PHM_Decrypt);
BENCHMARK(Bare_Decrypt);
BENCHMARK(PHM_Encrypt);
BENCHMARK(Bare_Encrypt);
int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    return benchrun::runBenchmarks(argc, argv) ? 0 : 1;
}
