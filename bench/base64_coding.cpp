// Base64 encoding and decoding of 1 MB against OpenSSL's and Boost.Beast's
// coders on the same bytes, and copying the same megabyte as a floor. Our
// Encode also writes a line break every 76 characters; the anchors write none.
// Decoding is timed on text without line breaks (the anchors' only form) and,
// for ours, on the text Encode writes.
#include <openssl/evp.h>

#include <boost/beast/core/detail/base64.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "foundation/ZCBase64.h"

namespace tl = tlTolvaV10_0_4_15;
namespace beast64 = boost::beast::detail::base64;

namespace {

// 1 MB is 1,048,576 = 3 * 349,525 + 1 bytes, so the last group holds a single byte and the text
// ends in two padding signs. Without line breaks the text is 4 * 349,526 = 1,398,104 characters
// long.
constexpr size_t kSize = 1u << 20;

// The source bytes are built on the first call and shared from then on. They depend on nothing but
// the index, so every coder and every run works on the same input.
const std::vector<uint8_t>& Data()
{
    static std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> v(kSize);
        // The multiplication binds before the shift, and the cast keeps bits 24 to 31 of the
        // product: i = 1 gives 0x9E (158), i = 2 gives 0x3C (60). Neighbouring bytes thus differ
        // widely.
        for (size_t i = 0; i < kSize; ++i)
            v[i] = uint8_t(i * 2654435761u >> 24);
        return v;
    }();
    return bytes;
}

// Encoded once from Data(). TextWithoutBreaks is derived from this string, so both texts stand for
// the same bytes and one comparison with Data() serves both decoding runs.
const std::string& TextWithBreaks()
{
    static const std::string text = [] {
        std::string t;
        tl::ZCBase64::Encode(Data(), t);
        return t;
    }();
    return text;
}

// Only the newline characters are dropped; the rest, padding included, keeps its order.
const std::string& TextWithoutBreaks()
{
    static const std::string text = [] {
        std::string t;
        for (char c : TextWithBreaks())
            if (c != '\n')
                t += c;
        return t;
    }();
    return text;
}

// Call this after the timing loop, when the iteration count is final. Encoders and decoders alike
// are credited with the raw megabyte, not with the length of the text, so their rates can be
// compared directly.
void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void Base64Encode(benchmark::State& state)
{
    std::string text; // reused: its capacity stays
    for (auto _ : state) {
        text.clear();
        tl::ZCBase64::Encode(Data(), text);
        benchmark::DoNotOptimize(text.data());
    }
    SetBytes(state);
}

void OpenSSLEncodeBlock(benchmark::State& state)
{
    // EVP_EncodeBlock writes a NUL behind the text, which needs the one extra byte.
    std::vector<unsigned char> text(tl::ZCBase64::size_for_encoding(kSize) + 1);
    for (auto _ : state) {
        // The length parameter is an int, and kSize fits it easily. ClobberMemory afterwards makes
        // the compiler treat the written buffer as read, so the stores cannot be dropped.
        benchmark::DoNotOptimize(EVP_EncodeBlock(text.data(), Data().data(), int(kSize)));
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BeastEncode(benchmark::State& state)
{
    // Beast writes no terminator, so the buffer is exactly the encoded size: 4 * ((1,048,576 + 2)
    // / 3) = 1,398,104.
    std::vector<char> text(beast64::encoded_size(kSize));
    for (auto _ : state) {
        benchmark::DoNotOptimize(beast64::encode(text.data(), Data().data(), kSize));
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

// Timed body of both decoding benchmarks of our coder; the text is all that differs between them.
void DecodeOurs(benchmark::State& state, const std::string& text)
{
    std::vector<uint8_t> bytes; // reused: its capacity stays
    // This untimed decode proves the round trip before anything is measured, and it also grows the
    // buffer, so the timed passes start with enough capacity. On a mismatch the benchmark is
    // reported as an error and no rate is set.
    tl::ZCBase64::Decode(text, bytes);
    if (bytes != Data()) {
        state.SkipWithError("decoded bytes differ");
        return;
    }
    for (auto _ : state) {
        bytes.clear();
        tl::ZCBase64::Decode(text, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state);
}

void Base64Decode(benchmark::State& state)
{
    DecodeOurs(state, TextWithoutBreaks());
}

// The text carries some 18,400 line breaks more than the plain one, yet the rate still counts the
// decoded megabyte, so the cost of skipping them shows up as a lower rate.
void Base64DecodeWithBreaks(benchmark::State& state)
{
    DecodeOurs(state, TextWithBreaks());
}

void OpenSSLDecodeBlock(benchmark::State& state)
{
    const std::string& text = TextWithoutBreaks();
    // EVP_DecodeBlock writes whole groups of three bytes and counts padding as zero bytes. The
    // buffer therefore takes 349,526 * 3 = 1,048,578 bytes, two more than kSize.
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size())));
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BeastDecode(benchmark::State& state)
{
    const std::string& text = TextWithoutBreaks();
    // decoded_size is an upper bound worked out from the text length alone, here also 1,048,578;
    // decode returns the counts it really wrote and read.
    std::vector<char> bytes(beast64::decoded_size(text.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(beast64::decode(bytes.data(), text.data(), text.size()));
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void MemcpyOneMegabyte(benchmark::State& state)
{
    // The vector zeroes its bytes here, so the target's memory has been touched before the timing
    // starts.
    std::vector<uint8_t> target(kSize);
    for (auto _ : state) {
        std::memcpy(target.data(), Data().data(), kSize);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

} // namespace

BENCHMARK(Base64Encode)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenSSLEncodeBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BeastEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(Base64Decode)->Unit(benchmark::kMicrosecond);
BENCHMARK(Base64DecodeWithBreaks)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenSSLDecodeBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BeastDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyOneMegabyte)->Unit(benchmark::kMicrosecond);

// The pairs go by the registered benchmark names, so renaming a function above means renaming it
// here. Text with breaks is still set against OpenSSL's run on text without them.
int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"Base64Encode", "OpenSSLEncodeBlock"},
                                       {"Base64Encode", "BeastEncode"},
                                       {"Base64Decode", "OpenSSLDecodeBlock"},
                                       {"Base64Decode", "BeastDecode"},
                                       {"Base64DecodeWithBreaks", "OpenSSLDecodeBlock"},
                                       {"Base64Encode", "MemcpyOneMegabyte"},
                                       {"Base64Decode", "MemcpyOneMegabyte"}});
}
