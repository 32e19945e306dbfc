#pragma once
// The form window: one form definition (design mode, every field a mock-up) or one item (preview mode,
// every field a live control) shown as a surface of field controls. Field rectangles are in form
// coordinates: the client area's plus the scroll position.
#include "dataengine/Entity.h"
#include "dataview/DesignTools.h"
#include "dataengine/File2.h"
#include "platform/Geometry.h"
#include "platform/MessageHandler.h"
#include "platform/WindowRegistration.h"
#include "zrgui/ZRDropSource.h"
#include "zrgui/ZRDropSourceListener.h"
#include "zrgui/ZRDropTarget.h"
#include "zrgui/ZRDropTargetListener.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>
#include <QTimer>

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dataengine {
class Data;
class FieldChange;
}

namespace zrcommon {
class ZRBitMask;
class ThreadPool;
}

namespace dataview {

class FieldCtrl;
class FinalDrawCtrl;

using zrplatform::POINT;
using zrplatform::RECT;

class DataDialog : public QAbstractScrollArea,
                   public zrplatform::MessageHandler,
                   public zrgui::ZRDropTargetListener,
                   public zrgui::ZRDropSourceListener {
    Q_OBJECT
public:
    // One scroll bar's setting for a client extent and the far edge of the fields: range 0 to the edge
    // plus 20, one page the client's extent; Qt's maximum is the range less the page.
    struct ScrollSetup {
        bool shown = false;
        int maximum = 0;
        int pageStep = 0;
    };
    static ScrollSetup computeScrollSetup(int clientExtent, int boundsEdge);
    // The union of the field rectangles, its left and right edges 10 further right.
    static RECT computeFieldBounds(const std::vector<RECT>& fieldRects);
    // Where a file dropped at `rect` goes: 20 further right while it overlaps a field.
    static RECT findFreeFileRect(RECT rect, const std::vector<RECT>& occupied);

    // Each field of an item gets windows of its own, and Qt's cost per window grows with their number: 1,000
    // alarms (the costliest kind) open in about 3 s, 2,000 in 13 s, 100,000 edit boxes in over ten minutes.
    static constexpr size_t MAX_ITEM_FIELDS = 1000;
    // Whether the item, given `added` fields more, still opens in the window.
    static bool canShowItem(const dataengine::Entity& item, size_t added = 0)
    {
        return item.fields.size() + item.userfields.size() + added <= MAX_ITEM_FIELDS;
    }

    explicit DataDialog(QWidget* parent = nullptr);
    ~DataDialog() override;

    zrplatform::HWND handle() const { return m_Registration.handle(); }

    // Hosts
    void setMode(bool design, dataengine::Data* data);
    dataengine::Data* getData() const { return m_pData; }
    // Where the file and picture loaders of a closed form go while they still run.
    void setThreadPool(zrcommon::ThreadPool* pool) { m_pThreadPool = pool; }
    zrcommon::ThreadPool* getThreadPool() const { return m_pThreadPool; }
    void loadForm(dataengine::Entity entity);
    void layoutFields();
    void clearForm();
    void collectValues(dataengine::Entity::FieldMap& definitionFields, dataengine::Entity::FieldMap& userFields,
                       bool noCheck);
    bool isModified(const zrcommon::ZRBitMask& categories);
    bool save(const zrcommon::ZRBitMask& categories);
    void getShownItem(dataengine::Entity& out, const zrcommon::ZRBitMask& categories);
    void addFiles(const std::list<std::wstring>& paths, int x, int y);
    FieldCtrl* addFieldControl(const dataengine::Field& field);
    // While a file field still loads its file.
    bool isLoadingFiles() const;
    // Every file field loads (and decrypts) its file again.
    void decryptFiles();
    int countUserFieldsOfType(int valueType) const;
    // The entity with the values of its last load, collection or save.
    const dataengine::Entity& getWorkingEntity() const { return m_WorkingEntity; }

    // Design commands
    void setTool(const int& id);
    int getTool() const { return m_nCurrentTool; }
    // Kinds 0 to 9 (ArrangeGeometry); nothing with fewer than two selected fields.
    void arrangeFields(const int& kind);
    void deleteSelectedFields();
    void adjustLabelSizes();
    // Steps through the data engine's undo history; nothing when it cannot move.
    void undoRedo(bool undo);
    // Copies of the selected fields in selection order and of the working and baseline entities.
    void getSelectedFields(std::vector<dataengine::Field>& out, dataengine::Entity& working,
                           dataengine::Entity& baseline) const;
    // Only the flagged properties reach each selected field; a value type its representation does not
    // allow is left out for that field.
    void applyFieldChange(const dataengine::FieldChange& change);
    void clearSelection(bool silent);
    const std::vector<FieldCtrl*>& getSelection() const { return m_Selection; }
    // What a control moved in preview mode may not overlap.
    void collectObstacles(FieldCtrl* moving, std::vector<RECT>& out) const;
    const std::list<std::wstring>& getDragOutFiles() const { return m_DragOutFiles; }

    // Field controls
    bool isSelected(const FieldCtrl* control, bool primaryOnly) const;
    QStyle* getTheme() const;
    QPoint getScrollPosition() const;
    // The window's own copy of the font it was given; none stands for the application font.
    std::optional<QFont> getFormFont() const { return m_FormFont; }
    void setFormFont(const QFont* font);
    QFont getLabelsFont() const { return m_LabelsFont; }
    // The widget the field controls' child windows live in: the client area.
    QWidget* getClientWindow() const { return viewport(); }
    const std::vector<FieldCtrl*>& getFieldControls() const { return m_FieldControls; }
    QColor getFormsColor() const;
    // What the caption of a file field paints with (the form window's control-colour answer): the
    // selection's background and text while its field is selected, else the form's background.
    struct ControlColors {
        QColor background;
        QColor text;
    };
    ControlColors getCaptionColors(const FieldCtrl* field) const;

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

    // Drag and drop
    Qt::DropAction canAcceptData(const QMimeData* data) override;
    QWidget* getTargetWindow() override { return viewport(); }
    bool onDrop(const QMimeData* data, const QPoint& point) override;
    QWidget* getSourceWindow() override { return viewport(); }
    // The copies written for the drag go once it has ended.
    void onAfterDragAndDrop() override;

protected:
    FieldCtrl* createFieldControl(dataengine::Field field);
    void applyFonts();
    // The current design tool's cursor over the fields; the default one for the pointer and in preview mode.
    void applyToolCursor();
    // x, y in form coordinates. Without `arm` a hit selects but arms no drag.
    void selectAt(Qt::KeyboardModifiers flags, int x, int y, bool arm);
    void insertField(int representation, int x, int y);
    void pushUndoSnapshot();
    void replaceForm(const dataengine::Entity& entity);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    bool m_bDesignMode = false;
    dataengine::Entity m_WorkingEntity;
    dataengine::Data* m_pData = nullptr;
    zrcommon::ThreadPool* m_pThreadPool = nullptr;
    std::vector<FieldCtrl*> m_FieldControls;
    std::vector<FieldCtrl*> m_Selection;
    QFont m_LabelsFont;
    std::optional<QFont> m_FormFont;
    RECT m_RubberBand{};
    int m_nCurrentTool = POINTER_TOOL_ID;
    int m_nDragMode = 0;
    dataengine::Entity m_BaselineEntity;
    std::unique_ptr<FinalDrawCtrl> m_pFinalDraw;
    zrgui::ZRDropTarget m_DropTarget;
    zrgui::ZRDropSource m_DropSource;
    int m_nBusyFlags = 0;
    int m_nTabOrderCursor = -1;
    int m_nNewFieldCounter = 0;
    bool m_bDragArmed = false;
    POINT m_MouseDownPoint{};
    std::list<std::wstring> m_DragOutFiles;
    // A press without Ctrl asked for new copies of the selected files; they are written when a drag starts.
    bool m_bDragOutPending = false;
    // Set by the first paint after a load, which starts the file fields' loading.
    bool m_bFirstPaint = false;
    // Attachments of file fields deleted since the load; they leave the database with the item's next save.
    std::vector<dataengine::File2> m_PendingDeletedFiles;
    std::vector<int> m_PendingDeletedFileIds;

private:
    void selectAndPrepare(Qt::KeyboardModifiers flags, const POINT& point);
    // The selected file fields' copies become the drag-out list.
    void writeDragOutCopies();
    // The mouse went the drag distance from the press (form point) and there are files to drag out.
    bool startsDragOut(const POINT& point);
    void tabOrderClick(int x, int y);
    void showDesignMenu(Qt::KeyboardModifiers flags, const QPoint& client);
    void showPreviewMenu(const QPoint& client);
    void announceSelection();
    // The first non-zero hit test at the point, in creation order, and the control that gave it.
    int hitTestFields(int x, int y, FieldCtrl** hit) const;
    // A new control for the field takes the old one's place in both vectors; the old one goes.
    FieldCtrl* replaceControl(FieldCtrl* old, const dataengine::Field& field);
    QSize labelExtent(const std::wstring& name) const;
    POINT formPoint(const QPoint& client) const;
    // The form rectangle grown by the handles' reach, on screen.
    void invalidateField(RECT rect);

    void updateScrollRanges();
    void deleteFieldControls();
    void createFinalDraw();
    void reloadIfChangedElsewhere(int itemId, zrplatform::HWND origin);
    // An error box with the text; false when the window went while it was open.
    bool showError(const QString& text);
    // The entity's fields take the controls' values.
    void takeShownValues(dataengine::Entity& entity, bool noCheck);
    std::vector<RECT> fieldRects() const;
    void deleteSelectedFiles();
    void collectFileIds(std::list<int>* ids) const;
    // Hands the pending deleted attachments to the engine, each leaving its list as it goes.
    void handOverDeletedFiles();

    QTimer m_ArmTimer;
    bool m_bCaptured = false;
    zrplatform::WindowRegistration m_Registration;
};

} // namespace dataview
