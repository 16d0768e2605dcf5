// Splits the input at NUL bytes into two "Skins" documents, kept as "Skin"
// resources 1000 and 1001 of a bundle under /dev/shm, and a "ToolButton"
// element. The skins are set up and every skin's XML, generations and view
// rectangle asked for: every chain ends and holds each skin once. The element
// is read by a button of every kind, which is finished, pressed, drawn,
// written, read back and copied. No crash, no leak.
#include "algorithm/cALGORITHM.h"
#include "component/TolvaComponentInfo.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzCheck.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCSkinsData.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Gives the buttons two linear parameters to work with. It lives in the Fixture, so its state
// carries over from one button and one input to the next.
class Algorithm : public tolva_fuzz::QuietAlgorithm {
public:
    Algorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container) : QuietAlgorithm(info, container)
    {
        const char* names[] = {"Cont", "Three"};
        m_Params.resize(2);
        for (std::size_t i = 0; i < m_Params.size(); ++i) {
            m_Params[i].m_Name = names[i];
            m_Params[i].SetScaleLin(0, 100, 0.001);
        }
    }
};

// The least a button needs from its GUI: the way to the algorithm. Redraw requests and preset
// changes are dropped, and there is no plug-in view, so buttons have to cope with a null one.
class GUI : public tl::CStandardGUI_X {
public:
    GUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container), m_Alg(alg) {}
    void SetNeedToRedrawGUI() override {}
    void PresetModified(tl::EPluginSetup) override {}
    tl::ZSPluginView* GetPluginView() const override { return nullptr; }
    tl::cALGORITHM* GetAlg() const override { return m_Alg; }

private:
    tl::cALGORITHM* m_Alg;
};

// Mode "wb" truncates, so a shorter document leaves no tail of the previous input's. A file that
// cannot be opened is skipped without a report.
void Write(const std::string& path, const char* text, std::size_t size)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text, 1, size, f);
        std::fclose(f);
    }
}

// Holds what outlasts a single input: the algorithm, the GUI and the bundle's folders. Members are
// built in declaration order, so info and none must stay above alg, which takes both, and alg
// above gui, which keeps its address.
struct Fixture {
    Fixture() : alg(info, none), gui(none, &alg)
    {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/tolva-fuzz-skins-XXXXXX";
        // mkdtemp replaces the X characters in place, so after success pattern holds the name of
        // the new folder.
        root = mkdtemp(pattern.data()) ? pattern : std::string(base);
        bundle = root + "/Skins.bundle";
        skins = bundle + "/Contents/Resources/Skin";
        // Parents come before children because mkdir makes one level at a time.
        for (const std::string& d : {bundle, bundle + "/Contents", bundle + "/Contents/Resources", skins})
            mkdir(d.c_str(), 0700);
        // Ties the "Skin" type to the .xml extension, matching the names 1000.xml and 1001.xml
        // that Skins() writes.
        const std::string config = "Extensions:\n  Skin: .xml\n";
        Write(bundle + "/Contents/Resources/resource_config.yaml", config.data(), config.size());
    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* none = nullptr;
    Algorithm alg;
    GUI gui;
    std::string root, bundle, skins;
};

using tolva_fuzz::Check;

// The pieces of the input between NUL bytes, at most three.
std::vector<std::string> Pieces(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < size; ++i) {
        // Only the first two NULs separate; later ones stay in the third piece. The bytes a, NUL,
        // b, NUL, c, NUL, d give "a", "b" and a last piece of three bytes: c, NUL, d.
        if (data[i] == 0 && out.size() < 3)
            out.emplace_back();
        else
            out.back().push_back(static_cast<char>(data[i]));
    }
    // Pads with empty strings, so the caller can index pieces 0 to 2 even for empty input.
    out.resize(3);
    return out;
}

void Skins(Fixture& f, const std::string& a, const std::string& b)
{
    Write(f.skins + "/1000.xml", a.data(), a.size());
    Write(f.skins + "/1001.xml", b.data(), b.size());
    // A fresh container: nothing of the last input stays loaded.
    tl::ZTResContainerType* container = nullptr;
    if (tl::RM::OpenResContainer(tl::FM::ZCStPath(f.bundle.c_str()), 0, container) != 0)
        return;
    {
        // The inner scope destroys skins and user before the container they work on is closed
        // below.
        tl::RM::ZCResContainerUser user(&container);
        tl::ZCSkinsData skins(user);
        tl::ZCResKey key("Skin", 1000);
        skins.InitSkins(key, f.info, tl::ZURect<short>(0, 0, 10, 10));
        const unsigned count = skins.GetNumSkins();
        for (const tl::ZCSkinsData::ZCSkinDetails* s : skins.GetSkinDetailsVec()) {
            skins.GetSkinXML(s->GetName());
            std::vector<tl::XML::CXMLElement*> chain;
            skins.GetGenerationsSkinXMLs(s->GetName(), chain);
            // The size bound and the set comparison together catch a loop among fathers: if two
            // skins name each other, a chain may hold both, but not the first one again.
            Check(chain.size() <= count);
            Check(std::set<tl::XML::CXMLElement*>(chain.begin(), chain.end()).size() == chain.size());
            for (const tl::XML::CXMLElement* e : chain)
                Check(e != nullptr && e->GetNameText() != nullptr);
            tl::ZURect<short> rect;
            skins.GetSkinViewRect(s->GetName(), rect);
            skins.GetSkinFatherName(s->GetName());
        }
    }
    tl::RM::CloseResContainer(container);
}

// Takes one button kind through its whole life: read, finish, mouse and touch, draw, write, read
// back, copy. The element need not suit the kind, so each class has to cope with settings meant
// for another.
template <class B> void Button(Fixture& f, const tl::XML::CXMLElement& element)
{
    B button(&f.gui);
    button.ReadFromXMLWithAlg(&element, &f.alg, true);
    button.UpdateTextDrawableRect();
    button.UpdateTextFromIndex(0);
    button.FinishCreate();
    tl::PluginViewManager::ZCEventData event;
    event.SetMouseLocation({5, 5});
    // The left button is marked as pressed before the down and drag calls, which share this one
    // event.
    event.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonLeft, true);
    tl::ZURect<double> limits;
    bool handled = true;
    button.MouseDownSelf(event, &limits, handled);
    button.MouseDragSelf(event, 1, 1, &limits);
    // A returned chain belongs to the caller and goes back through the algorithm; dropping it
    // would leak.
    if (tl::ZTBufferChain* chain = button.MouseUpSelf(event))
        f.alg.FreeBuffers(chain);
    button.TouchUp(event);
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    writer.ActivateRemarks(true);
    button.GetDrawInstructions(writer);
    // The button writes itself as a child of this list. Exactly one child is expected, and it is
    // what the second button reads.
    tl::XML::CXMLElement list("ToolBarControl_List", "");
    button.WriteToXMLWithAlg(&list, &f.alg);
    Check(list.size() == 1);
    B back(&f.gui);
    back.ReadFromXMLWithAlg(list[0], &f.alg, true);
    // A round trip may drop texts but must not invent them.
    Check(back.GetNumTexts() <= button.GetNumTexts());
    // Changing the copy while its source is alive, then destroying both, exercises the ownership
    // of the texts: one held by both could be freed twice.
    B copy(back);
    copy.UpdateText("copy");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One fixture serves all inputs. Being reached through a pointer, it is not destroyed at exit.
    static Fixture* fixture = new Fixture;
    const std::vector<std::string> pieces = Pieces(data, size);
    Skins(*fixture, pieces[0], pieces[1]);
    tl::XML::CXMLElement element;
    tl::XML::CXMLTreeBuilder builder(element);
    // The skins have already run by now, so a third piece that does not parse ends the input
    // without wasting the first two.
    if (builder.BuildFromSingleBuffer(pieces[2].data(), pieces[2].size()) != 0)
        return 0;
    // The same const element goes to each kind in turn, and each call destroys its buttons before
    // the next begins.
    Button<tl::X_CSwitchButton>(*fixture, element);
    Button<tl::X_CCopyButton>(*fixture, element);
    Button<tl::X_CSaveButton>(*fixture, element);
    Button<tl::X_CLoadButton>(*fixture, element);
    Button<tl::X_CAboutButton>(*fixture, element);
    Button<tl::X_CUndoButton>(*fixture, element);
    Button<tl::X_CRedoButton>(*fixture, element);
    Button<tl::X_CHelpButton>(*fixture, element);
    Button<tl::X_CPluginSpecificButton>(*fixture, element);
    Button<tl::CToolReset_X>(*fixture, element);
    Button<tl::X_CPrevPresetButton>(*fixture, element);
    Button<tl::X_CNextPresetButton>(*fixture, element);
    Button<tl::X_CSideChainButton>(*fixture, element);
    Button<tl::X_CPresetLoader>(*fixture, element);
    Button<tl::X_CHtmlViewButton>(*fixture, element);
    // All buttons are gone here, so a controller still listed would be a dangling pointer in an
    // algorithm that the next input uses again.
    for (uint32_t i = 0; i < fixture->alg.GetNumParams(); ++i)
        Check(fixture->alg.GetParam(i).GetControllers().empty());
    return 0;
}
