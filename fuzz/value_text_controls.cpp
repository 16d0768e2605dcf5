// Drives the value-text controls with arbitrary input: a multi-field entry
// over a value text of separators and long digit runs takes key, character,
// click and selection sequences while the text translation accepts or
// refuses at random; a digit display draws arbitrary value texts under
// arbitrary settings; the radio neighbour search runs over rectangles with
// 16-bit extremes. No crash, no access outside a fixed string, and every
// found neighbour is an identifier of the list.
#include "algorithm/cALGORITHM.h"
#include "controls/CDigitDisplay_X.h"
#include "controls/CRadioButton_X.h"
#include "controls/X_CMultiField.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzCheck.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCStaticText.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace tl = TOLVA_NAMESPACE;
namespace pvm = tl::PluginViewManager;

namespace {

using tolva_fuzz::Check;

// The verdicts come from the input; an accepted text becomes the value text.
class Algorithm : public tolva_fuzz::QuietAlgorithm {
public:
    // Keeps a reference to the provider, which must therefore outlive the algorithm. Verdicts are
    // drawn from the same bytes as the steps, so each translation shifts what the following steps
    // read.
    Algorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container, FuzzedDataProvider& input)
        : QuietAlgorithm(info, container), m_Input(input)
    {
        m_Params.resize(1);
        // The markup in MultiField and DigitDisplay refers to the parameter by this name; the two
        // must match.
        m_Params[0].m_Name = "Value";
        m_Params[0].SetScaleLin(0, 100, 0.001);
    }
    tl::ZTBufferChain* UpdateParamFromTextSelf(uint32_t index, const char* text,
                                               tl::ETranslateTextRetType& result) override
    {
        // After an acceptance the typed text is the new value text, so later steps work on what
        // was entered. After a refusal the old text stays.
        const bool accept = m_Input.ConsumeBool();
        result = accept ? tl::eTranslateTextAccepted : tl::eTranslateTextRejected;
        if (accept)
            SetParamValueString(index, text);
        // No buffers are made, and this is why MultiField can demand null from Key and MouseDown.
        return nullptr;
    }
    void SetValue(const std::string& text) { SetParamValueString(0, text.c_str()); }

private:
    FuzzedDataProvider& m_Input;
};

// Builds a value text of at most most bytes, weighted towards digits and separators.
std::string ValueText(FuzzedDataProvider& input, size_t most)
{
    static const char kAlphabet[] = "0123456789+|:.;-";
    std::string text;
    const size_t n = input.ConsumeIntegralInRange<size_t>(0, most);
    while (text.size() < n && input.remaining_bytes() > 0) {
        const uint8_t b = input.ConsumeIntegral<uint8_t>();
        // Bytes below 200 pick one of the 16 alphabet characters, so 17 gives '1'. Bytes 200 to
        // 229 add a run of 1 to 30 nines, so 204 adds five. The rest go in raw, as bytes outside
        // ASCII.
        if (b < 200)
            text += kAlphabet[b % (sizeof kAlphabet - 1)];
        else if (b < 230)
            text.append(size_t(b - 199), '9');
        else
            text += char(b);
    }
    // A run of nines can overshoot: 60 characters plus a run of 30 make 90, cut back to 64 when
    // that is the maximum.
    if (text.size() > most)
        text.resize(most);
    return text;
}

std::unique_ptr<tl::XML::CXMLElement> Parse(const std::string& text)
{
    // The caller owns the tree. The builder's result is not looked at, since the markup is put
    // together by the callers here and not taken raw from the input.
    auto root = std::make_unique<tl::XML::CXMLElement>();
    tl::XML::CXMLTreeBuilder(*root).BuildFromSingleBuffer(text.data(), text.size());
    return root;
}

void MultiField(FuzzedDataProvider& input, Algorithm& alg, tl::CStandardGUI_X& gui)
{
    // The value is set before the field is created, so the field starts out on an arbitrary text.
    alg.SetValue(ValueText(input, 300));
    tl::X_CMultiField field(&gui);
    auto root = Parse("<cCONTROLLER Name=\"F\"><Class Type=\"MFTextKnob\"/><ControlRect left=\"0\" top=\"0\" "
                      "width=\"2000\" height=\"20\"/><MaxSelection>3</MaxSelection><ParameterList><Param "
                      "Name=\"Value\"><TextWin Type=\"Value\"/></Param></ParameterList></cCONTROLLER>");
    field.ReadFromXMLWithAlg(root.get(), &alg, true);
    field.FinishCreate();
    static const pvm::ZEKeyCode kKeys[] = {pvm::eKeyNone, pvm::eKeyEscape, pvm::eKeyReturn, pvm::eKeyEnter,
                                           pvm::eKeyUp,   pvm::eKeyDown,   pvm::eKeyLeft,   pvm::eKeyRight,
                                           pvm::eKeyHome, pvm::eKeyTab};
    for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
        pvm::ZCEventData e;
        // Two of the five values are keys, two are clicks and one is a change of selection.
        switch (input.ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
        case 1: {
            e.SetKeyCode(kKeys[input.ConsumeIntegralInRange<size_t>(0, sizeof kKeys / sizeof kKeys[0] - 1)]);
            const uint8_t c = input.ConsumeIntegral<uint8_t>();
            // Values below 128 map to 15 characters that mostly belong in a number, so 42 gives
            // '+' (42 % 15 = 12). Higher ones pass through raw and may be negative where char is
            // signed.
            e.SetKeyChar(c < 128 ? "0123456789-.+:x"[c % 15] : char(c));
            bool handled = false;
            Check(field.Key(e, handled) == nullptr);
            break;
        }
        case 2:
        case 3: {
            // Coordinates span the whole 16-bit range, so clicks also land far outside the 2000 by
            // 20 control.
            e.SetMouseLocation(tl::ZCPoint2D<short>(input.ConsumeIntegral<short>(), input.ConsumeIntegral<short>()));
            e.SetMouseClickCount(input.ConsumeBool() ? pvm::eClickDouble : pvm::eClickSingle);
            tl::ZURect<double> limits;
            bool handled = false;
            Check(field.MouseDown(e, &limits, handled) == nullptr);
            break;
        }
        default:
            field.SetSelection(input.ConsumeIntegralInRange<int>(0, 3), true);
            break;
        }
        field.SetFormat();
        const tl::ZCSelectionTextWin* window = field.GetSelectionWin();
        Check(window != nullptr);
        const int length = static_cast<int>(window->GetText().length());
        // After each step every field must be non-empty and end within the text. For a text of 6
        // characters, start 3 with length 3 just fits, while start 4 with length 3 would reach 7.
        for (size_t k = 0; k < field.GetFieldLengths().size(); ++k)
            Check(field.GetFieldStarts()[k] >= 0 && field.GetFieldLengths()[k] > 0 &&
                  field.GetFieldStarts()[k] + field.GetFieldLengths()[k] <= length);
    }
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    field.GetDrawInstructions(writer);
}

void DigitDisplay(FuzzedDataProvider& input, Algorithm& alg, tl::CStandardGUI_X& gui)
{
    std::string settings;
    if (input.ConsumeBool())
        settings += "<UseFirstDigitAsStatusIndication/>";
    if (input.ConsumeBool())
        settings += "<AlwaysDisplayMaximumDigits/>";
    if (input.ConsumeBool())
        settings += "<AlwaysShowSign/>";
    // The range goes below zero and beyond the 255 characters that the output string in the loop
    // below can hold.
    settings += "<MaximumDisplayDigits>" + std::to_string(input.ConsumeIntegralInRange<int>(-5, 400)) +
                "</MaximumDisplayDigits>";
    static const char* kAlignments[] = {"Left", "Center", "Right", "Middle"};
    settings += std::string("<DigitsAlignment>") + kAlignments[input.ConsumeIntegralInRange<int>(0, 3)] +
                "</DigitsAlignment><DigitList>";
    // Up to 12 images. A character may be listed twice or not at all, so the display also meets
    // characters that have no image.
    for (int i = input.ConsumeIntegralInRange<int>(0, 12); i > 0; --i) {
        const char c = "0123456789 -+."[input.ConsumeIntegralInRange<int>(0, 13)];
        settings += "<Image Type=\"" + std::string(1, c) + "\" Color=\"" +
                    std::to_string(input.ConsumeIntegralInRange<int>(0, 4)) + "\" ResID=\"" +
                    std::to_string(input.ConsumeIntegralInRange<int>(-1, 5)) + "\"/>";
    }
    settings += "</DigitList>";
    tl::CDigitDisplay_X display(&gui);
    // The width can be zero or negative, which gives an empty or inverted rectangle.
    auto root = Parse("<cCONTROLLER Name=\"D\"><Class Type=\"DigitDisplay\">" + settings +
                      "</Class><ControlRect left=\"5\" top=\"5\" width=\"" +
                      std::to_string(input.ConsumeIntegralInRange<int>(-10, 500)) +
                      "\" height=\"30\"/><ParameterList><Param Name=\"Value\"/></ParameterList></cCONTROLLER>");
    display.ReadFromXMLWithAlg(root.get(), &alg, true);
    display.FinishCreate();
    if (input.ConsumeBool())
        display.SetDisabled();
    // One display shows up to four values in turn, so anything kept from one text is still there
    // for the next.
    for (int i = 0; i < 4 && input.remaining_bytes() > 0; ++i) {
        const std::string value = ValueText(input, 64);
        alg.SetValue(value);
        tl::ZCFixedString<255> shown;
        uint16_t color = 0;
        // Formats the text directly; GetDrawInstructions below then draws with the same text set
        // as the parameter's value.
        display.FormatText(value.c_str(), shown, color);
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        display.GetDrawInstructions(writer);
    }
}

// Derives from the control to fill m_DivisionLists directly and to run FindNeighbors without
// markup, algorithm or GUI.
class Radio : public tl::CRadioButton_X {
public:
    Radio() : CRadioButton_X(nullptr) {}
    void Fill(FuzzedDataProvider& input)
    {
        DivisionList list;
        for (int i = input.ConsumeIntegralInRange<int>(0, 40); i > 0 && input.remaining_bytes() > 0; --i) {
            list.emplace_back(ContainerVariable());
            // Half of the choices give a 16-bit limit. The span from -32768 to 32767 is 65535,
            // which does not fit a short, so distances have to be computed in a wider type.
            auto extreme = [&] {
                switch (input.ConsumeIntegralInRange<int>(0, 3)) {
                case 0:
                    return short(-32768);
                case 1:
                    return short(32767);
                default:
                    return input.ConsumeIntegral<short>();
                }
            };
            // Separate declarators are evaluated left to right, so the same input gives the same
            // rectangle. Nothing orders the sides: bottom may lie above top, and right to the left
            // of left.
            const short top = extreme(), left = extreme(), bottom = extreme(), right = extreme();
            list.back().SetRect(tl::ZURect<short>(top, left, bottom, right));
            // Identifiers may repeat, and may be -1, the value Neighbours() reads as no neighbour.
            list.back().SetID(input.ConsumeIntegralInRange<int>(-2, 50));
            // About one division in eight starts with a left neighbour already set, possibly one
            // that is not in the list.
            if (input.ConsumeIntegralInRange<int>(0, 7) == 0)
                list.back().SetNeighbor(tl::eNeighborLeft, input.ConsumeIntegralInRange<int>(-1, 50));
        }
        m_DivisionLists.push_back(list);
    }
    void Search() { FindNeighbors(); }
};

void Neighbours(FuzzedDataProvider& input)
{
    Radio radio;
    radio.Fill(input);
    radio.Search();
    for (const auto& list : radio.GetDivisionLists()) {
        // Identifiers are gathered before the checks because a neighbour may stand later in the
        // list than the division naming it.
        std::set<int> ids;
        for (const auto& d : list)
            ids.insert(d.GetID());
        for (const auto& d : list)
            for (int side = 0; side < tl::kNeighborCount; ++side) {
                const int n = d.GetNeighbor(tl::ENeighbors(side));
                // The left side is exempt because Fill() may have preset it to an identifier
                // outside the list; the other sides come from the search alone.
                Check(n == -1 || ids.count(n) != 0 || side == tl::eNeighborLeft);
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Declared before alg, which holds a reference to it, and so destroyed after it.
    FuzzedDataProvider input(data, size);
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    Algorithm alg(info, container, input);
    tl::CStandardGUI_X gui(container);
    // One input drives one of the three targets, and all its remaining bytes go there.
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        MultiField(input, alg, gui);
        break;
    case 1:
        DigitDisplay(input, alg, gui);
        break;
    default:
        Neighbours(input);
        break;
    }
    return 0;
}
