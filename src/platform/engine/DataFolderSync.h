#pragma once
// Makes what was just written to the data folder (the save file, the preference store) durable
// where the file system alone does not: the browser keeps the folder in memory and copies it to
// IndexedDB on Flush. On the desktop the files are the storage and Flush does nothing.
namespace pellora {

class DataFolderSync {
public:
    // After every completed write. Returns at once; in the browser the copy finishes between frames.
    static void Flush();
};

}  // namespace pellora
