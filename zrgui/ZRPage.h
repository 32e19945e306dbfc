#pragma once
// One page of a ZRPropertySheet. The sheet makes every page's widgets when it is first shown (initControls), so
// that it can take the size of the largest page; a page is filled when it is first shown itself (load), and from
// then on the sheet asks it to write its controls back into the sheet's data with save.
#include <QWidget>

namespace zrgui {

class ZRPropertySheet;

class ZRPage : public QWidget {
    Q_OBJECT
public:
    explicit ZRPage(const QString& caption, QWidget* parent = nullptr);
    ~ZRPage() override;

    QString getCaption() const { return m_strCaption; }
    // Whether the page has been shown (and so made and loaded) yet.
    bool isCreated() const { return m_bCreated; }
    // Makes the page's controls on its first call.
    void makeControls();
    // Makes (when not made yet) and loads the page on its first call.
    void create();

    // Builds and prepares the page's controls before they are filled.
    virtual void initControls() {}
    // Fills the controls from the sheet's data.
    virtual void load() = 0;
    // Writes the controls into the sheet's data; false refuses (the page stays active). The flag asks
    // for a silent save.
    virtual bool save(bool flag) = 0;
    // Idle work of the active page.
    virtual void onKickIdle() {}

protected:
    // The sheet this page belongs to; null before it was added to one.
    ZRPropertySheet* getParent() const { return m_pSheet; }

private:
    friend class ZRPropertySheet;
    QString m_strCaption;
    ZRPropertySheet* m_pSheet = nullptr;
    bool m_bControlsMade = false;
    bool m_bCreated = false;
};

} // namespace zrgui
