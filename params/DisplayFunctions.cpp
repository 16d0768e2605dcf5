/*
 * Turns a parameter's value into the text shown for it, and lets a display function be picked by
 * name. AddLibraryDisplayFunctions fills a map from names to DisplayFunctionProxy objects.
 * ChooseDisplayFunction looks a name up there and asks the proxy for a function, which is either
 * stored ready or built by a maker for one parameter record. The numeric formatters append to the
 * text they are given, while the word formatters assign it.
 */
#include "params/DisplayFunctions.h"
#include "params/ZCParam_Base.h"

#include <cmath>
#include <utility>

TOLVA_BEGIN_NAMESPACE

namespace {

// trunc(v) is 0; a value that is not a number counts as 0.
inline bool TruncIsZero(double v)
{
    // The negated comparison matters: with NaN the test is false, so the result is true, which a
    // plain fabs(v) < 1.0 would not give. 0.99 and -0.99 yield true, 1.0 yields false.
    return !(std::fabs(v) >= 1.0);
}

} // namespace

void DisplayFloat0(double, double value, ZCFixedStringBase& text)
{
    text.append_double_with_precision(value, 0);
}

void DisplayFloat1(double, double value, ZCFixedStringBase& text)
{
    text.append_double_with_precision(value, 1);
}

void DisplayFloat2(double, double value, ZCFixedStringBase& text)
{
    text.append_double_with_precision(value, 2);
}

void DisplayFloat3(double, double value, ZCFixedStringBase& text)
{
    text.append_double_with_precision(value, 3);
}

void DisplayFloat4(double, double value, ZCFixedStringBase& text)
{
    text.append_double_with_precision(value, 4);
}

void DisplayFloat0WithHz(double, double value, ZCFixedStringBase& text)
{
    text.append_double_with_precision(value, 0) << " Hz";
}

void DisplayFloat1WithHz(double, double value, ZCFixedStringBase& text)
{
    text.append_double_with_precision(value, 1) << " Hz";
}

void DisplayGainWithDB(double, double value, ZCFixedStringBase& text)
{
    text.append_double_with_precision(value, 1) << " dB";
}

void DisplayRatioFloat2(double, double value, ZCFixedStringBase& text)
{
    text.append_double_with_precision(value, 2) << ":1";
}

void DisplayVuHold(double, double value, ZCFixedStringBase& text)
{
    // The limit itself belongs to the silent side: -99.8 is printed as a number, -99.9 as -Inf.
    // NaN fails the comparison and also shows -Inf.
    if (value > -99.9)
        text.append_double_with_precision(value, 1);
    else
        text = "-Inf";
}

void DisplayOnOff(double, double value, ZCFixedStringBase& text)
{
    // No truncation here, so 0.5 already counts as on; zero, negative values and NaN count as off.
    text = value > 0.0 ? "On" : "Off";
}

void DisplayInOut(double, double value, ZCFixedStringBase& text)
{
    text = value > 0.0 ? "In" : "Out";
}

void DisplayInOutDefaultIn(double, double value, ZCFixedStringBase& text)
{
    // The sense is reversed against DisplayInOut: 0 reads In, and a magnitude of 1 or more reads
    // Out.
    text = TruncIsZero(value) ? "In" : "Out";
}

void DisplayInOutDefaultOut(double, double value, ZCFixedStringBase& text)
{
    // Not the same as DisplayInOut between the whole numbers: 0.5 gives Out here but In there, and
    // -1 gives In here but Out there.
    text = TruncIsZero(value) ? "Out" : "In";
}

void DisplayPhaseDefaultPlus(double, double value, ZCFixedStringBase& text)
{
    // Only values from 1.0 up to, but not including, 2.0 give the minus sign; 0, 2.0 and NaN give
    // plus.
    text = std::trunc(value) == 1.0 ? "-" : "+";
}

// Leaves the text as the caller passed it. ChooseDisplayFunction also returns this one as its
// fallback.
void DisplayNothing(double, double, ZCFixedStringBase&) {}

void DisplayTheSame(double, double, ZCFixedStringBase&) {}

// Keeps a pointer to the record's list, not a copy, so the record must outlive this object and
// later changes to the names show up.
DisplayRealWorldString::DisplayRealWorldString(const ZCParam_Base* record)
    : m_Strings(record ? &record->m_svDisplayNames : nullptr)
{
}

// The value is cut to an index: with three names 2.9 picks the last, while 3.0, -0.5 and NaN clear
// the text.
void DisplayRealWorldString::operator()(double, double value, ZCFixedStringBase& text) const
{
    // Compared as doubles so that no value outside the list is ever converted.
    if (m_Strings && value >= 0.0 && value < static_cast<double>(m_Strings->size()))
        text = (*m_Strings)[static_cast<size_t>(value)];
    else
        text.clear();
}

DisplayFunctionProxy::DisplayFunctionProxy(ZTDisplayFunc function) : m_Function(std::move(function)) {}

DisplayFunctionProxy::DisplayFunctionProxy(ZTDisplayFuncMaker maker) : m_bIsMaker(true), m_Maker(std::move(maker)) {}

ZTDisplayFunc DisplayFunctionProxy::GetFunction(ZCParam_Base* record) const
{
    // The maker is used only while m_bUseFunction is unset. Otherwise, or when the maker is empty,
    // m_Function is returned, so callers have to test the result before calling it.
    if (m_bIsMaker && !m_bUseFunction && m_Maker)
        return m_Maker(record);
    return m_Function;
}

void AddLibraryDisplayFunctions(ZTDisplayFunctionsMap& map)
{
    static const struct {
        const char* name;
        void (*function)(double, double, ZCFixedStringBase&);
    } kFunctions[] = {
        {"DisplayFloat0", DisplayFloat0},
        {"DisplayFloat1", DisplayFloat1},
        {"DisplayFloat2", DisplayFloat2},
        {"DisplayFloat3", DisplayFloat3},
        {"DisplayFloat4", DisplayFloat4},
        {"DisplayVuHold", DisplayVuHold},
        {"DisplayOnOff", DisplayOnOff},
        {"DisplayInOut", DisplayInOut},
        {"DisplayGainWithDB", DisplayGainWithDB},
        {"DisplayFloat0WithHz", DisplayFloat0WithHz},
        {"DisplayFloat1WithHz", DisplayFloat1WithHz},
        {"DisplayInOutDefaultOut", DisplayInOutDefaultOut},
        {"DisplayInOutDefaultIn", DisplayInOutDefaultIn},
        {"DisplayRatioFloat2", DisplayRatioFloat2},
        {"DisplayPhaseDefaultPlus", DisplayPhaseDefaultPlus},
        {"DisplayNothing", DisplayNothing},
        {"DisplayTheSame", DisplayTheSame},
    };
    // Writing through the index operator replaces an entry already stored under the same name.
    for (const auto& entry : kFunctions)
        map[ZCFixedString<127>(entry.name)] = DisplayFunctionProxy(ZTDisplayFunc(entry.function));
    // This one needs the names of a particular record, so the map holds a maker that builds a new
    // function for each GetFunction call.
    map[ZCFixedString<127>("DisplayRealWorldString")] = DisplayFunctionProxy(
        ZTDisplayFuncMaker([](ZCParam_Base* record) { return ZTDisplayFunc(DisplayRealWorldString(record)); }));
}

ZTDisplayFunc ChooseDisplayFunction(const ZTDisplayFunctionsMap& map, const char* name, ZCParam_Base* record)
{
    if (name != nullptr && *name != '\0') {
        auto it = map.find(ZCFixedString<127>(name));
        if (it != map.end()) {
            ZTDisplayFunc f = it->second.GetFunction(record);
            // An entry can still yield an empty function; falling through to DisplayNothing means
            // the caller gets something it can call.
            if (f)
                return f;
        }
    }
    return ZTDisplayFunc(DisplayNothing);
}

TOLVA_END_NAMESPACE
