#pragma once
// Inside the library only: the web view of the outside browser-engine module.
#include "views/WebView.h"

#include <cstddef>

TOLVA_BEGIN_NAMESPACE
namespace tlWebView {

// The module's message callback and its create record, in the module's order.
using ZTEngineMessageCallback = int (*)(int id, const char* message, char* reply);
struct ZSEngineCreateRecord {
    const char* page;
    const char* cookie;
    int x;
    int y;
    int width;
    int height;
    int id;
    ZTEngineMessageCallback callback;
    bool native;
};
static_assert(offsetof(ZSEngineCreateRecord, cookie) == 8 && offsetof(ZSEngineCreateRecord, x) == 16);
static_assert(offsetof(ZSEngineCreateRecord, height) == 28 && offsetof(ZSEngineCreateRecord, id) == 32);
static_assert(offsetof(ZSEngineCreateRecord, callback) == 40 && offsetof(ZSEngineCreateRecord, native) == 48);
static_assert(sizeof(ZSEngineCreateRecord) == 56);

// The reply buffer holds this many bytes and its terminating zero.
constexpr std::size_t kEngineReplyBytes = 511;

class ZCCEFWebView final : public ZCWebView {
public:
    explicit ZCCEFWebView(const InitInfo& info);
    ~ZCCEFWebView() override;
    int Show(ZSPluginView* view) override;
    int Hide() override;
    int ExecuteJavaScript(const std::string& code) override;
    bool GetPinMode() override { return false; }
    int SetPinMode(bool pin) override;
    void CalculateOpenPosition(const ZURect<short>&, const ZCPoint2D<short>&, ZCPoint2D<short>&) override {}
    bool IsInFocus() override { return true; }

private:
    int m_id = 0; // 0: the module made no browser
    int m_x;
    int m_y;
    int m_width;
    int m_height;
};

// The longest prefix of text of at most max bytes that does not split a
// UTF-8 sequence.
std::size_t Utf8PrefixLength(const std::string& text, std::size_t max);

} // namespace tlWebView
TOLVA_END_NAMESPACE
