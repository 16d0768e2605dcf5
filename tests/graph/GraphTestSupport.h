#pragma once
// Shared by the graph item tests: creating items by draw-class name, XML
// text in and out, and decoding streams with the support decoder.
#include "support/TestEnvironment.h"

#include "graph/GraphItemCreators.h"
#include "graph/ZCGraphDataBase.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>
#include <string>

namespace tolva_test {

namespace tl = TOLVA_NAMESPACE;

inline std::unique_ptr<tl::ZCGraphDataBase> CreateItem(const char* name)
{
    static tl::ZTResContainerType* container = nullptr;
    for (const auto& entry : tl::Controls::GetGraphItemCreators())
        if (std::strcmp(entry.name, name) == 0)
            return std::unique_ptr<tl::ZCGraphDataBase>(entry.create(container));
    return nullptr;
}

inline int ParseXML(const std::string& text, tl::XML::CXMLElement& root)
{
    tl::XML::CXMLTreeBuilder builder(root);
    return builder.BuildFromSingleBuffer(text.data(), text.size());
}

// The item read from a "DrawClass" element with these children.
template <class Item = tl::ZCGraphDataBase>
std::unique_ptr<Item> ReadItem(const char* name, const std::string& children, const std::string& attribs = "")
{
    auto item = CreateItem(name);
    tl::XML::CXMLElement root;
    const std::string text = "<DrawClass " + attribs + ">" + children + "</DrawClass>";
    EXPECT_EQ(ParseXML(text, root), 0) << text;
    item->ReadFromXML(&root);
    item->FinishCreate();
    return std::unique_ptr<Item>(dynamic_cast<Item*>(item.release()));
}

inline std::string WriteItem(const tl::ZCGraphDataBase& item)
{
    tl::XML::CXMLElement root("DrawClass", "");
    item.WriteToXML(&root);
    std::string text;
    tl::XML::WriteXMLToString(text, &root, false, true, 0);
    return text;
}

// The commands of an inline stream as the python decoder sees them.
inline nlohmann::json DecodeStream(tl::tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    const std::string dir = MakeTempDir("gs");
    WriteFile(dir + "/stream.bin", std::string(bytes.GetPtr(), bytes.GetPtrSize()));
    const auto decoded =
        RunProgram({TOLVA_TEST_PYTHON, TOLVA_TEST_SUPPORT_DIR "/gs_decode.py", "--json", dir + "/stream.bin"});
    EXPECT_EQ(decoded.status, 0) << decoded.out;
    return decoded.status == 0 ? nlohmann::json::parse(decoded.out) : nlohmann::json::array();
}

} // namespace tolva_test
