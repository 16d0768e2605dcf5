#pragma once
// Named plug-in values: items that answer a key in text or binary form, with
// their type name and byte size. Every operation receives the key asked for.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZTErrName.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <regex>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
class ZCExportItemMap;

class TOLVA_API ZCExportItemBase {
public:
    ZCExportItemBase() = default;
    ZCExportItemBase(const ZCExportItemBase&) = delete;
    ZCExportItemBase& operator=(const ZCExportItemBase&) = delete;
    virtual ~ZCExportItemBase();

    // Appends the value as text.
    virtual void GetValueStr(const char* key, ZCFixedStringBase& out) = 0;
    // Sets the value from the data and answers the setter's code; the base
    // ignores it and answers 0.
    virtual int SetValueStr(const char* key, const char* data);
    // Null or empty for an item without a type name.
    virtual const char* GetTypeName(const char* key) = 0;
    // Copies length bytes of the value.
    virtual void GetValueBinary(const char* key, void* destination, size_t length) = 0;
    // A negative size takes data of any length (text set items).
    virtual int GetByteSize(const char* key) = 0;
    // Whether there is a value under the key; the base always has one.
    virtual bool HasValue(const char* key);
};

// How each value type is written, named and copied. A fixed string's binary
// form is its text bytes, NUL-padded to capacity + 1: the object itself holds
// addresses that must not leave the process.
template <class T> struct ZSExportValueTraits;

template <> struct ZSExportValueTraits<int> {
    static const char* Name() { return "int"; }
    static void Append(ZCFixedStringBase& out, const int& v) { out << v; }
    static int Size() { return int(sizeof(int)); }
    static void Copy(const int& v, void* d, size_t n) { std::memcpy(d, &v, n < sizeof(int) ? n : sizeof(int)); }
};
template <> struct ZSExportValueTraits<unsigned int> {
    static const char* Name() { return "unsigned int"; }
    static void Append(ZCFixedStringBase& out, const unsigned int& v) { out << v; }
    static int Size() { return int(sizeof(unsigned int)); }
    static void Copy(const unsigned int& v, void* d, size_t n)
    {
        std::memcpy(d, &v, n < sizeof(unsigned int) ? n : sizeof(unsigned int));
    }
};
template <> struct ZSExportValueTraits<bool> {
    static const char* Name() { return "bool"; }
    static void Append(ZCFixedStringBase& out, const bool& v) { out.append(v ? "true" : "false"); }
    static int Size() { return 1; }
    static void Copy(const bool& v, void* d, size_t n)
    {
        if (n > 0)
            *static_cast<unsigned char*>(d) = v ? 1 : 0;
    }
};
template <std::uint32_t N> struct ZSExportFixedStringTraits {
    static void Append(ZCFixedStringBase& out, const ZCFixedString<N>& v) { out.append(v.c_str(), v.size()); }
    static int Size() { return int(N + 1); }
    static void Copy(const ZCFixedString<N>& v, void* d, size_t n)
    {
        const size_t text = v.size() < n ? v.size() : n;
        std::memcpy(d, v.c_str(), text);
        std::memset(static_cast<char*>(d) + text, 0, n - text);
    }
};
template <> struct ZSExportValueTraits<ZCFixedString<63>> : ZSExportFixedStringTraits<63> {
    static const char* Name() { return "class ZCFixedString<63>"; }
};
template <> struct ZSExportValueTraits<ZCFixedString<511>> : ZSExportFixedStringTraits<511> {
    static const char* Name() { return "class ZCFixedString<511>"; }
};

// An item over a live variable owned elsewhere; setting does nothing.
template <class T> class ZCExportItem : public ZCExportItemBase {
public:
    explicit ZCExportItem(const T* value) : m_Value(value) {}
    void GetValueStr(const char*, ZCFixedStringBase& out) override
    {
        if (m_Value != nullptr)
            ZSExportValueTraits<T>::Append(out, *m_Value);
    }
    const char* GetTypeName(const char*) override { return ZSExportValueTraits<T>::Name(); }
    void GetValueBinary(const char*, void* destination, size_t length) override
    {
        if (m_Value != nullptr)
            ZSExportValueTraits<T>::Copy(*m_Value, destination, length);
    }
    int GetByteSize(const char*) override { return ZSExportValueTraits<T>::Size(); }

protected:
    const T* m_Value;
};

// A copy of the value taken when the item is built.
template <class T> class ZCExportItemConst : public ZCExportItem<T> {
public:
    explicit ZCExportItemConst(const T& value) : ZCExportItem<T>(&m_Own), m_Own(value) {}

protected:
    T m_Own;
};

// A member function of the algorithm, called at every read.
template <class T, class A = cALGORITHM> class ZCExportItem_call_alg_get_func : public ZCExportItemBase {
public:
    typedef T (A::*ZTGetFunc)();
    ZCExportItem_call_alg_get_func(A* alg, ZTGetFunc func) : m_Alg(alg), m_Func(func) {}
    void GetValueStr(const char*, ZCFixedStringBase& out) override
    {
        ZSExportValueTraits<T>::Append(out, ((*m_Alg).*m_Func)());
    }
    const char* GetTypeName(const char*) override { return ZSExportValueTraits<T>::Name(); }
    void GetValueBinary(const char*, void* destination, size_t length) override
    {
        ZSExportValueTraits<T>::Copy(((*m_Alg).*m_Func)(), destination, length);
    }
    int GetByteSize(const char*) override { return ZSExportValueTraits<T>::Size(); }

private:
    A* m_Alg;
    ZTGetFunc m_Func;
};

// The flag a bool set item hands on: "true" and "false" as text, otherwise
// whether the first byte is not 0. Null data is false.
TOLVA_API bool ZUExportDataToBool(const char* data);

// A member function taking (key, bool); reads append nothing.
template <class T, class A = cALGORITHM> class ZCExportItem_call_alg_set_func;

template <class A> class ZCExportItem_call_alg_set_func<bool, A> : public ZCExportItemBase {
public:
    typedef int32_t (A::*ZTSetFunc)(const char*, bool);
    ZCExportItem_call_alg_set_func(A* alg, ZTSetFunc func) : m_Alg(alg), m_Func(func) {}
    void GetValueStr(const char*, ZCFixedStringBase&) override {}
    int SetValueStr(const char* key, const char* data) override
    {
        return ((*m_Alg).*m_Func)(key, ZUExportDataToBool(data));
    }
    const char* GetTypeName(const char*) override { return "const char *"; }
    void GetValueBinary(const char*, void*, size_t) override {}
    int GetByteSize(const char*) override { return 1; }

private:
    A* m_Alg;
    ZTSetFunc m_Func;
};

// A member function taking the key and answering text (null: empty).
template <class A = cALGORITHM> class ZCExportItem_call_alg_get_func_with_const_char_T : public ZCExportItemBase {
public:
    typedef const char* (A::*ZTGetFunc)(const char*);
    ZCExportItem_call_alg_get_func_with_const_char_T(A* alg, ZTGetFunc func) : m_Alg(alg), m_Func(func) {}
    void GetValueStr(const char* key, ZCFixedStringBase& out) override
    {
        if (const char* text = ((*m_Alg).*m_Func)(key))
            out.append(text);
    }
    const char* GetTypeName(const char*) override { return "const char*"; }
    void GetValueBinary(const char* key, void* destination, size_t length) override
    {
        const char* text = ((*m_Alg).*m_Func)(key);
        const size_t size = text != nullptr ? std::strlen(text) : 0;
        if (size > 0)
            std::memcpy(destination, text, size < length ? size : length);
    }
    int GetByteSize(const char* key) override
    {
        const char* text = ((*m_Alg).*m_Func)(key);
        return text != nullptr ? int(std::strlen(text)) : 0;
    }
    // A hook that gives no text has no such value.
    bool HasValue(const char* key) override { return ((*m_Alg).*m_Func)(key) != nullptr; }

private:
    A* m_Alg;
    ZTGetFunc m_Func;
};
typedef ZCExportItem_call_alg_get_func_with_const_char_T<> ZCExportItem_call_alg_get_func_with_const_char;

// A member function taking (key, text); reads append nothing. A binary set
// hands its bytes on as a text of their own length.
template <class A = cALGORITHM> class ZCExportItem_call_alg_set_func_with_const_char_T : public ZCExportItemBase {
public:
    typedef int32_t (A::*ZTSetFunc)(const char*, const char*);
    ZCExportItem_call_alg_set_func_with_const_char_T(A* alg, ZTSetFunc func) : m_Alg(alg), m_Func(func) {}
    void GetValueStr(const char*, ZCFixedStringBase&) override {}
    int SetValueStr(const char* key, const char* data) override { return ((*m_Alg).*m_Func)(key, data); }
    const char* GetTypeName(const char*) override { return "const char *"; }
    void GetValueBinary(const char*, void*, size_t) override {}
    int GetByteSize(const char*) override { return -1; }

private:
    A* m_Alg;
    ZTSetFunc m_Func;
};
typedef ZCExportItem_call_alg_set_func_with_const_char_T<> ZCExportItem_call_alg_set_func_with_const_char;

// Lists the registry's exact names, then its patterns with their help texts.
class TOLVA_API ZCExportItem_keys : public ZCExportItemConst<ZCFixedString<511>> {
public:
    explicit ZCExportItem_keys(const ZCExportItemMap& map);
    void GetValueStr(const char* key, ZCFixedStringBase& out) override;

private:
    const ZCExportItemMap& m_Map;
};

// An item that answers every key matching its regular expression in full.
class TOLVA_API ZCExportItemPattern : public ZCExportItemBase {
public:
    explicit ZCExportItemPattern(const char* pattern);
    // Appends a help text for the listing; the base appends nothing.
    virtual void GetDescription(ZCFixedStringBase& out);
    // Whether the whole key matches.
    virtual bool Matches(const char* key, size_t length) const;
    const ZCFixedString<63>& GetPatternText() const { return m_PatternText; }

protected:
    std::regex m_Regex;
    ZCFixedString<63> m_PatternText;
};

// Text lists: the elements of a range with the separator between two (none
// after the last; a null separator adds nothing), each cut at the capacity.
inline void ZUAppendJoinedElement(ZCFixedStringBase& out, const char* text)
{
    if (text != nullptr)
        out.append(text);
}
inline void ZUAppendJoinedElement(ZCFixedStringBase& out, uint32_t value)
{
    out << value;
}
inline void ZUAppendJoinedElement(ZCFixedStringBase& out, double value)
{
    out << value;
}
inline void ZUAppendJoinedElement(ZCFixedStringBase& out, const ZCFixedStringBase& text)
{
    out.append(text.c_str(), text.size());
}
template <class I> void AppendJoined(ZCFixedStringBase& out, const char* separator, I first, I last)
{
    for (I it = first; it != last; ++it) {
        if (it != first && separator != nullptr)
            out.append(separator);
        ZUAppendJoinedElement(out, *it);
    }
}

TOLVA_END_NAMESPACE
