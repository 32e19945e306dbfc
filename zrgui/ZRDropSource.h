#pragma once
// Drags a list of files out of the program as a file list that file managers take, copy only. Every drag
// carries the program's private format as well, by which its own drop targets refuse it.
#include <QString>

#include <list>
#include <string>

class QMimeData;

namespace zrgui {

class ZRDropSourceListener;

class ZRDropSource {
public:
    // False for a null listener or one without a source window.
    bool create(ZRDropSourceListener* listener);
    // Runs one drag of the files and returns when it has ended; the listener then hears of the end. An
    // empty list does nothing.
    void startDragging(const std::list<std::wstring>& files);

    // What a drag of the files offers: their file list and the private format. The caller owns it.
    static QMimeData* createDataSource(const std::list<std::wstring>& files);

    // The private format's name; its data is one zero byte, only its presence counts.
    static QString getCustomClipboardFormat();

private:
    ZRDropSourceListener* m_pListener = nullptr;
};

} // namespace zrgui
