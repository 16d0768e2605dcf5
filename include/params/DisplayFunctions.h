#pragma once
// Display functions: they write a parameter's value text from its state and
// real-world value, and are chosen by name through the display-function map.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <functional>
#include <map>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class ZCParam_Base;

// (state, real-world value, text). The library's functions read only the value.
typedef std::function<void(double state, double realWorld, ZCFixedStringBase& text)> ZTDisplayFunc;
// Builds a display function for one parameter record.
typedef std::function<ZTDisplayFunc(ZCParam_Base* record)> ZTDisplayFuncMaker;

// Appending: the number "%.*f" with 0..4 decimals, then the suffix where named.
TOLVA_API void DisplayFloat0(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayFloat1(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayFloat2(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayFloat3(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayFloat4(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayFloat0WithHz(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayFloat1WithHz(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayGainWithDB(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayRatioFloat2(double state, double value, ZCFixedStringBase& text);
// Appends one decimal above -99.9, otherwise sets "-Inf".
TOLVA_API void DisplayVuHold(double state, double value, ZCFixedStringBase& text);
// Setting: the whole text is replaced.
TOLVA_API void DisplayOnOff(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayInOut(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayInOutDefaultIn(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayInOutDefaultOut(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayPhaseDefaultPlus(double state, double value, ZCFixedStringBase& text);
// Leave the text as it is.
TOLVA_API void DisplayNothing(double state, double value, ZCFixedStringBase& text);
TOLVA_API void DisplayTheSame(double state, double value, ZCFixedStringBase& text);

// Shows the display string at index trunc(value) of one parameter record; a
// negative value or an index past the strings shows the empty text. The
// record keeps it bound to its own strings, also in copies of the record.
class TOLVA_API DisplayRealWorldString {
public:
    typedef std::vector<ZCFixedString<127>> Strings;

    explicit DisplayRealWorldString(const ZCParam_Base* record = nullptr);
    void operator()(double state, double value, ZCFixedStringBase& text) const;

    void Bind(const Strings* strings) { m_Strings = strings; }
    const Strings* GetStrings() const { return m_Strings; }

private:
    const Strings* m_Strings = nullptr;
};

// One entry of the display-function map: a function, or a maker that builds
// the function for a given record.
class TOLVA_API DisplayFunctionProxy {
public:
    DisplayFunctionProxy() = default;
    DisplayFunctionProxy(ZTDisplayFunc function);
    DisplayFunctionProxy(ZTDisplayFuncMaker maker);
    DisplayFunctionProxy(const DisplayFunctionProxy&) = default;
    DisplayFunctionProxy& operator=(const DisplayFunctionProxy&) = default;
    ~DisplayFunctionProxy() = default;

    // The maker's result for the record, or a copy of the stored function.
    ZTDisplayFunc GetFunction(ZCParam_Base* record) const;

    bool IsMaker() const { return m_bIsMaker; }

    bool m_bIsMaker = false;
    bool m_bUseFunction = false; // use the stored function even for a maker
    ZTDisplayFunc m_Function;
    ZTDisplayFuncMaker m_Maker;
};

typedef std::map<ZCFixedString<127>, DisplayFunctionProxy> ZTDisplayFunctionsMap;

// Enters the library's display functions under their names, in the library's
// order; "DisplayRealWorldString" as a maker. The algorithm's map preparation
// calls this before the plug-in's own hook adds or replaces entries; entries
// already in the map keep their place and are replaced.
TOLVA_API void AddLibraryDisplayFunctions(ZTDisplayFunctionsMap& map);

// The function a record gets for a name: the map's entry for exactly that name
// (case included), else DisplayNothing.
TOLVA_API ZTDisplayFunc ChooseDisplayFunction(const ZTDisplayFunctionsMap& map, const char* name, ZCParam_Base* record);

TOLVA_END_NAMESPACE
