// The AES layer against bare OpenSSL: CommonUtility::decryptByAES and a plain EVP AES-128-CBC
// decryption of the same bytes (a fresh context per run, output into a buffer made once),
// and Base64 decoding against OpenSSL's block decoder. Compare bytes_per_second in one run.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EvpOracle.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/qvcrypt_utility.h"

namespace {

// Times two pairs of benchmarks, each pair working on one shared input so that its rates compare.
// cipherOf and base64Text build that input on first use and keep it, because the library may call
// a benchmark function several times to settle its iteration count. Each function fetches its
// input before the timed loop, so making it is not measured.
const std::string kKey = bnetest::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const std::string kIv = "0123456789abcdef";

// PKCS#7 padding adds a whole block when the input is already a multiple of 16: for 1 << 20,
// 1,048,560 random bytes become 1,048,576 of ciphertext. size must be at least 16, or the
// subtraction wraps. Each slot keeps the first size asked of it, so use one size up to 1 MiB and
// one above.
const std::string& cipherOf(size_t size) {
    static std::string small, large;
    std::string& cipher = size <= (1u << 20) ? small : large;
    if (cipher.empty()) cipher = bnetest::evpCbc(true, kKey, kIv, bnetest::randomBytes(size - 16), true);
    return cipher;
}

void BM_DecryptByAES(benchmark::State& state) {
    const std::string& cipher = cipherOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        char* out = nullptr;
        const int n = CommonUtility::decryptByAES(kKey, kIv, static_cast<int>(cipher.size()), cipher.data(), out);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out);
        // The buffer handed back through out is released on every pass, so its release is part of
        // the time.
        std::free(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cipher.size()));
}

void BM_BareEvpAes128CbcDecrypt(benchmark::State& state) {
    const std::string& cipher = cipherOf(static_cast<size_t>(state.range(0)));
    // EVP_DecryptUpdate may write up to a block more than it is given, hence the 16 spare bytes.
    std::vector<unsigned char> out(cipher.size() + 16);
    const auto* in = reinterpret_cast<const unsigned char*>(cipher.data());
    const auto* key = reinterpret_cast<const unsigned char*>(kKey.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(kIv.data());
    for (auto _ : state) {
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        EVP_DecryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key, iv);
        int written = 0, last = 0;
        EVP_DecryptUpdate(context, out.data(), &written, in, static_cast<int>(cipher.size()));
        // With padding on, Update holds back the last block; Final checks and strips its padding
        // and writes what is left right after the first part.
        EVP_DecryptFinal_ex(context, out.data() + written, &last);
        EVP_CIPHER_CTX_free(context);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cipher.size()));
}

BENCHMARK(BM_DecryptByAES)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareEvpAes128CbcDecrypt)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);

const std::string& base64Text() {
    static const std::string text = [] {
        const std::string bytes = bnetest::randomBytes(1 << 20);
        return qvcrypt::utility::base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<unsigned>(bytes.size()));
    }();
    return text;
}

void BM_Base64Decode1MiB(benchmark::State& state) {
    const std::string& text = base64Text();
    for (auto _ : state) {
        std::string bytes = qvcrypt::utility::base64_decode(text.c_str());
        benchmark::DoNotOptimize(bytes.data());
    }
    // The rate counts Base64 characters, about 1.4 million a pass, not the 1 MiB they decode to.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Base64Decode1MiB)->Unit(benchmark::kMicrosecond);

void BM_BareEvpDecodeBlock1MiB(benchmark::State& state) {
    const std::string& text = base64Text();
    // Four characters decode to three bytes, so a buffer as long as the text is enough.
    std::vector<unsigned char> out(text.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                                 static_cast<int>(text.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BareEvpDecodeBlock1MiB)->Unit(benchmark::kMicrosecond);

} // namespace
