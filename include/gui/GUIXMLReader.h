#pragma once
// The GUI description's sub-view records: control-template batches and
// sub-view rectangles as plain records, linked to each other and to the
// template controls, and the callbacks through which the controls of every
// sub-view are made. The plain GUI reads no sub-views.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZURect.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
class ZCBaseControl;
class ZCControlsBatch;
class ZCSubView;
namespace XML {
class CXMLElement;
}

namespace GUIXML {

enum ZEAllignmentType : int {
    eAllignLeft = 0,
    eAllignRight = 1,
    eAllignTop = 2,
    eAllignBottom = 3,
    eAllignCenter = 4,
    eAllignSpread = 5,
};

// One entry of a batch.
struct TOLVA_API ZSControlTemplateData {
    ZCBaseControl* templateControl = nullptr;
    ZCFixedString<63> name;
    int verticalMove = 0;
    int horizontalMove = 0;
    bool placeholder = false;
};

struct TOLVA_API ZSControlsBatch {
    ZURect<short> rect{};
    ZCFixedString<63> name;
    int width = 0;
    int height = 0;
    std::vector<ZSControlTemplateData> entries;
    unsigned referenceCount = 0;
    bool placeholder = false;
    ZCControlsBatch* builtBatch = nullptr;
};

struct TOLVA_API ZSSubView {
    ZURect<short> rect{};
    int verticalAlignment = -1;
    int horizontalAlignment = -1;
    ZCFixedString<63> name;
    double horizontalStep = -1.0;
    double verticalStep = -1.0;
    short verticalGap = 0;
    short horizontalGap = 0;
    ZCFixedString<63> batchName;
    int repeatCount = -1;
    ZSControlsBatch* batch = nullptr;
    std::vector<ZSSubView> children;
    ZCSubView* builtSubView = nullptr;
};

// How a build makes, places and lays out the controls of the sub-views.
class TOLVA_API ZISubViewCallbacks {
public:
    ZISubViewCallbacks() = default;
    ZISubViewCallbacks(const ZISubViewCallbacks&) = default;
    ZISubViewCallbacks& operator=(const ZISubViewCallbacks&) = default;
    virtual ~ZISubViewCallbacks();
    virtual void OnFixWindowPos(const ZSSubView& subView, void* data) = 0;
    virtual ZCBaseControl* OnCreateControl(const ZSSubView& subView, const char* suffix, unsigned repeat,
                                           unsigned entry, ZCBaseControl* templateControl, void* data) = 0;
    virtual int MoveControl(const ZSSubView& subView, unsigned repeat, unsigned entry, ZCBaseControl* control) = 0;
};

// The sub-view and batch records of one description; lives for one set-up.
class TOLVA_API ZCReader {
public:
    explicit ZCReader(cALGORITHM* algorithm) : m_Algorithm(algorithm) {}

    void ReadSubViewRectList(const XML::CXMLElement* list);
    void ReadControlTemplateBatchList(const XML::CXMLElement* list);
    void LinkSubViewsToBatches();
    void LinkTemplateControl(const char* name, ZCBaseControl* control);
    void BuildSubViewsControls(ZISubViewCallbacks* callbacks, void* data);
    // The controls a build may make in all, placeholders included; repeats
    // are made whole or not at all, and the build stops at the first that
    // does not fit.
    void SetControlsBudget(uint32_t budget) { m_ControlsBudget = budget; }
    // A build stopped at the budget.
    bool AreControlsRefused() const { return m_ControlsRefused; }

    const std::vector<ZSSubView>& GetSubViews() const { return m_SubViews; }
    const std::vector<ZSControlsBatch>& GetBatches() const { return m_Batches; }
    cALGORITHM* GetAlgorithm() const { return m_Algorithm; }

    // Sub-views nest no deeper than this; deeper ones are not read.
    static constexpr unsigned kMaxSubViewDepth = 64;
    // One sub-view makes at most this many repeats.
    static constexpr int kMaxRepeats = 65535;

private:
    struct ZSBuildContext;
    void BuildSubView(ZSSubView& subView, std::vector<uint32_t>& path, ZSBuildContext& context);

    std::vector<ZSSubView> m_SubViews;
    std::vector<ZSControlsBatch> m_Batches;
    cALGORITHM* m_Algorithm;
    uint32_t m_ControlsBudget = UINT32_MAX;
    bool m_ControlsRefused = false;
};

// "Name", "Num" and "InitIndex" of a control entry: the first index is -1
// unless "Num" > 1 and "InitIndex" are both there; without "Num" the count
// stays as the caller set it, otherwise it is 1 for a single control.
TOLVA_API void ReadControlNameAndRepeat(const XML::CXMLElement* element, ZCFixedStringBase& name, int& count,
                                        int& firstIndex);

} // namespace GUIXML
TOLVA_END_NAMESPACE
