#include "gui/ZCSkinsData.h"

#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "support/XMLResourceBundle.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using Skins = tl::ZCSkinsData;

namespace {

const char* kGUI = "<GUITree version=\"4\"><Control_List/></GUITree>";

// Skins over a bundle of the given resources, set up with the GUI key
// "GUIXML" 1000 and a 300 x 200 view.
struct SkinRig {
    explicit SkinRig(const XMLResourceBundle::Table& table) : bundle(table), user(&bundle.container), skins(user)
    {
        info.componentType = tl::ZCFourCC("comp");
        info.componentSubType = tl::ZCFourCC("abcd");
    }
    int Init() { return skins.InitSkins(guiKey, info, tl::ZURect<short>(0, 0, 200, 300)); }
    std::string Names() const
    {
        std::string out;
        for (const Skins::ZCSkinDetails* s : skins.GetSkinDetailsVec())
            out += (out.empty() ? "" : " ") + std::string(s->GetName());
        return out;
    }
    // The "Name" of each element of a skin's generations, or the error.
    std::string Generations(const char* name)
    {
        std::vector<tl::XML::CXMLElement*> chain;
        const int code = skins.GetGenerationsSkinXMLs(name, chain);
        if (code != 0)
            return std::to_string(code) + (chain.empty() ? "" : " and some");
        std::string out;
        for (const tl::XML::CXMLElement* e : chain) {
            std::string n;
            if (!e->GetAttrib("Name", n))
                n = e->GetNameText();
            out += (out.empty() ? "" : " ") + n;
        }
        return out;
    }

    XMLResourceBundle bundle;
    tl::RM::ZCResContainerUser user;
    Skins skins;
    tl::ZCResKey guiKey{"GUIXML", 1000};
    tl::TolvaComponentInfo info;
};

} // namespace

// No "Skin" resource: no skins at all, not even "Default"; nothing to look up.
TEST(SkinsData, NoSkinResourcesNoSkins)
{
    SkinRig rig({{"GUIXML", {{"1000", kGUI}}}});
    EXPECT_STREQ(rig.skins.GetCurrentSkinName(), "Default");
    EXPECT_STREQ(rig.skins.GetRequestedSkinName(), "");
    EXPECT_EQ(rig.Init(), 0);
    EXPECT_EQ(rig.skins.GetNumSkins(), 0u);
    EXPECT_EQ(rig.skins.FindSkinDetailsByName("Default"), nullptr);
    EXPECT_EQ(rig.skins.GetSkinXML("Default"), nullptr);
    tl::ZURect<short> rect;
    EXPECT_EQ(rig.skins.GetSkinViewRect("Default", rect), -3504);
    EXPECT_EQ(rig.Generations("Default"), "-3504");

    // A document without skins adds none either.
    SkinRig other({{"Skin", {{"1000", "<Skins><Skin Name=\"NoFather\"/></Skins>"}}}});
    EXPECT_EQ(other.Init(), 0);
    EXPECT_EQ(other.skins.GetNumSkins(), 0u);
}

// Bright and Dark without "Default" end as Bright, Dark, Default, sorted by
// bytes; a skin without "FatherName" is skipped, a broken resource gives no
// skins and its code when it is the last one; "Default" carries the GUI key
// and view rectangle.
TEST(SkinsData, FoundSortedAndDefaulted)
{
    SkinRig rig({{"GUIXML", {{"1000", kGUI}}},
                 {"Skin",
                  {{"1000", "<Skins><Skin Name=\"Dark\" FatherName=\"Bright\"/><Skin Name=\"Lost\"/>"
                            "<Skin Name=\"Bright\" FatherName=\"\"><ViewRect_List><Rect left=\"0\" top=\"0\" "
                            "width=\"640\" height=\"480\"/><Rect width=\"1\" height=\"1\"/></ViewRect_List></Skin>"
                            "</Skins>"},
                   {"1001", "<Skins><Skin Name=\"Da\" FatherName=\"Dark\"/><Skin Name=\"apple\" FatherName=\"\"/>"
                            "</Skins>"},
                   {"1002", "<Skins><Skin Name=\"Broken\""}}}});
    EXPECT_LT(rig.Init(), 0);
    EXPECT_EQ(rig.Names(), "Bright Da Dark Default apple");
    EXPECT_EQ(rig.skins.FindSkinDetailsByName("Lost"), nullptr);
    EXPECT_EQ(rig.skins.FindSkinDetailsByName("bright"), nullptr);
    EXPECT_EQ(rig.skins.FindSkinDetailsByName(nullptr), nullptr);
    EXPECT_EQ(rig.skins.FindSkinDetailsByName(""), nullptr);
    EXPECT_STREQ(rig.skins.GetSkinFatherName("Da").c_str(), "Dark");
    EXPECT_STREQ(rig.skins.GetSkinFatherName("Unknown").c_str(), "");
    const Skins::ZCSkinDetails* bright = rig.skins.FindSkinDetailsByName("Bright");
    ASSERT_NE(bright, nullptr);
    EXPECT_EQ(bright->GetViewRect(), (tl::ZURect<short>(0, 0, 480, 640)));
    EXPECT_EQ(bright->GetResKey(), tl::ZCResKey("Skin", 1000));
    const Skins::ZCSkinDetails* fallback = rig.skins.FindSkinDetailsByName("Default");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetResKey(), rig.guiKey);
    EXPECT_STREQ(fallback->GetFatherName(), "");
    EXPECT_EQ(fallback->GetViewRect(), (tl::ZURect<short>(0, 0, 200, 300)));
    // The GUI description is the default skin's XML, whole.
    const tl::XML::CXMLElement* gui = rig.skins.GetSkinXML("Default");
    ASSERT_NE(gui, nullptr);
    EXPECT_STREQ(gui->GetNameText(), "GUITree");

    // A plug-in with its own "Default" keeps it.
    SkinRig own({{"Skin",
                  {{"7", "<Skins><Skin Name=\"Default\" FatherName=\"\"/><Skin Name=\"B\" FatherName=\"\"/>"
                         "</Skins>"}}}});
    EXPECT_EQ(own.Init(), 0);
    EXPECT_EQ(own.Names(), "B Default");
    EXPECT_EQ(own.skins.FindSkinDetailsByName("Default")->GetResKey(), tl::ZCResKey("Skin", 7));
}

// One load of a "Skins" document caches every skin it names, filtered for
// the component; generations run from the skin up and end at a missing
// ancestor.
TEST(SkinsData, LazyXMLAndGenerations)
{
    SkinRig rig({{"Skin",
                  {{"1000", "<Skins><Skin Name=\"Bright\" FatherName=\"\"><Knob OS=\"Windows\"/><Knob OS=\"Linux\"/>"
                            "</Skin><Skin Name=\"Dark\" FatherName=\"Bright\"/><Skin Name=\"Night\" "
                            "FatherName=\"Dark\"/><Skin Name=\"Orphan\" FatherName=\"Nobody\"/>"
                            "<Skin Name=\"Stranger\" FatherName=\"\"/></Skins>"}}}});
    ASSERT_EQ(rig.Init(), 0);
    Skins::ZCSkinDetails* dark = rig.skins.FindSkinDetailsByName("Dark");
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->GetCachedXML(), nullptr);
    tl::XML::CXMLElement* bright = rig.skins.GetSkinXML("Bright");
    ASSERT_NE(bright, nullptr);
    ASSERT_NE(dark->GetCachedXML(), nullptr);
    EXPECT_EQ(rig.skins.GetSkinXML("Bright"), bright);
    ASSERT_EQ(bright->size(), 1u);
    std::string os;
    (*bright)[0]->GetAttrib("OS", os);
    EXPECT_EQ(os, "Linux");
    EXPECT_EQ(rig.skins.GetSkinXML(""), nullptr);
    EXPECT_EQ(rig.skins.GetSkinXML("Unknown"), nullptr);

    EXPECT_EQ(rig.Generations("Night"), "Night Dark Bright");
    EXPECT_EQ(rig.Generations("Orphan"), "Orphan");
    EXPECT_EQ(rig.Generations("Unknown"), "-3504");
}

// A rectangle is inherited while all zero and kept in the record; a chain
// without one, or an unknown skin, answers -3504.
TEST(SkinsData, ViewRectInherited)
{
    SkinRig rig({{"Skin",
                  {{"1", "<Skins><Skin Name=\"Base\" FatherName=\"\"><ViewRect_List><Rect left=\"5\" top=\"6\" "
                         "width=\"100\" height=\"50\"/></ViewRect_List></Skin><Skin Name=\"Mid\" FatherName=\"Base\"/>"
                         "<Skin Name=\"Top\" FatherName=\"Mid\"/><Skin Name=\"Bare\" FatherName=\"\"/>"
                         "<Skin Name=\"OnBare\" FatherName=\"Bare\"/></Skins>"}}}});
    ASSERT_EQ(rig.Init(), 0);
    tl::ZURect<short> rect;
    EXPECT_EQ(rig.skins.GetSkinViewRect("Top", rect), 0);
    EXPECT_EQ(rect, (tl::ZURect<short>(6, 5, 56, 105)));
    EXPECT_EQ(rig.skins.FindSkinDetailsByName("Mid")->GetViewRect(), rect);
    EXPECT_EQ(rig.skins.FindSkinDetailsByName("Top")->GetViewRect(), rect);
    tl::ZURect<short> untouched(1, 2, 3, 4);
    EXPECT_EQ(rig.skins.GetSkinViewRect("OnBare", untouched), -3504);
    EXPECT_EQ(rig.skins.GetSkinViewRect("Nope", untouched), -3504);
    EXPECT_EQ(untouched, (tl::ZURect<short>(1, 2, 3, 4)));
}

// A skin that is its own ancestor ends: the chain holds each skin once and a
// rectangle search in a cycle answers -3504.
TEST(SkinsData, FatherCyclesEnd)
{
    SkinRig rig({{"Skin",
                  {{"1", "<Skins><Skin Name=\"A\" FatherName=\"B\"/><Skin Name=\"B\" FatherName=\"A\"/>"
                         "<Skin Name=\"Self\" FatherName=\"Self\"/><Skin Name=\"C\" FatherName=\"A\"/>"
                         "</Skins>"}}}});
    ASSERT_EQ(rig.Init(), 0);
    EXPECT_EQ(rig.Generations("A"), "A B");
    EXPECT_EQ(rig.Generations("C"), "C A B");
    EXPECT_EQ(rig.Generations("Self"), "Self");
    tl::ZURect<short> rect;
    EXPECT_EQ(rig.skins.GetSkinViewRect("C", rect), -3504);
    EXPECT_EQ(rig.skins.GetSkinViewRect("Self", rect), -3504);
}

// A later document naming a skin that is cached already leaves that cache
// alone: the chain handed out before stays valid.
TEST(SkinsData, LaterDocumentKeepsEarlierCaches)
{
    SkinRig rig({{"Skin",
                  {{"1000", "<Skins><Skin Name=\"S1\" FatherName=\"S2\"><First/></Skin></Skins>"},
                   {"1001", "<Skins><Skin Name=\"S2\" FatherName=\"\"/><Skin Name=\"S1\" FatherName=\"\"><Second/>"
                            "</Skin></Skins>"}}}});
    ASSERT_EQ(rig.Init(), 0);
    std::vector<tl::XML::CXMLElement*> chain;
    ASSERT_EQ(rig.skins.GetGenerationsSkinXMLs("S1", chain), 0);
    ASSERT_EQ(chain.size(), 2u);
    ASSERT_EQ(chain[0]->size(), 1u);
    EXPECT_STREQ((*chain[0])[0]->GetNameText(), "First");
    EXPECT_EQ(rig.skins.GetSkinXML("S1"), chain[0]);
}
