#pragma once

// Unpacks one zip archive into a folder and then deletes the archive. Synchronous: the
// callback runs inside unzip, on the calling thread; two clients may unpack at once.
//
// Archives come from the network, so an entry is refused, and the unpacking fails, when its
// name is absolute, has a drive or UNC prefix, has a ".." segment, or would pass through a
// symbolic link (to a folder or to the file itself) already in the destination: nothing is
// ever written outside it. So is a name longer than MAX_ENTRY_PATH bytes or more than
// MAX_ENTRY_FOLDERS folders deep: no file of the game comes near either, and a deeper tree
// would cost every later walk of the folder. Every entry becomes a plain folder or file; one recorded as a
// symbolic link is written as a file holding the link's text. A damaged entry (an inflate
// error, a CRC mismatch, fewer bytes than its header promises) fails the unpacking and leaves
// no partial file. Names are read at their full length. Folders are made 0700 and files 0600,
// as everything else in the application's private storage.

#include <cstddef>
#include <functional>

#include "engine/Ref.h"

class ZipClient : public engine::Ref {
public:
    enum class UnzipStatus : int { SUCCESS = 0, FAILURE = 1 };
    using zipClientCallback = std::function<void(ZipClient* client, UnzipStatus status)>;
    static constexpr size_t MAX_ENTRY_PATH = 1024;
    static constexpr size_t MAX_ENTRY_FOLDERS = 32;

    static ZipClient* create();
    bool init() { return true; }
    ~ZipClient() override;

    virtual zipClientCallback getCallback() const { return _callback; }
    virtual void setCallback(zipClientCallback callback) { _callback = std::move(callback); }

    // Stores the callback, unpacks, then reports through didSuccessUnzip or didFailUnzip.
    void unzip(const char* zipPath, const char* destination, const zipClientCallback& callback);
    // The unpacking itself; true when every entry was written and the archive deleted.
    bool unzip(const char* zipPath, const char* destination);

    void didSuccessUnzip();
    void didFailUnzip();

private:
    void _report(UnzipStatus status);

    zipClientCallback _callback;
};
