// Base64 decoding (vector and in-place forms must agree, and re-encoding must round-trip) and the
// SMPTE text parser on arbitrary input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/ZCBase64.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZUSMPTETime.h"

using namespace tlTolvaV10_0_4_15;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<uint8_t> decoded;
    ZCBase64::Decode(text, size, decoded);

    Utils::ZCStMemObj block(data, uint32_t(size));
    if (ZCBase64::DecodeInPlace(block) != 0)
        std::abort();
    // Sizes are compared first; for an empty result they settle it and the block's pointers are
    // not used.
    if (block.GetPtrSize() != decoded.size() ||
        (!decoded.empty() && std::vector<uint8_t>(block.GetPtr(), block.GetPtrEnd()) != decoded))
        std::abort();

    std::string encoded;
    ZCBase64::Encode(decoded, encoded);
    std::vector<uint8_t> again;
    ZCBase64::Decode(encoded, again);
    // Only the decoded bytes are compared, not the encoded text with the input, because different
    // texts can decode to the same bytes.
    if (again != decoded)
        std::abort();

    // The fuzzer's bytes have no terminating zero, so the parser gets a string copy; a zero byte
    // inside the input ends the text early.
    const std::string line(text, size);
    for (int rate = 0; rate <= 7; ++rate) {
        ZUSMPTEStringToFrames(line.c_str(), false, rate);
        ZUSMPTEStringToFrames(line.c_str(), true, rate);
    }
    return 0;
}
