#pragma once

// Story files and directory listings with a trailing wildcard. Static functions only.

#include <string>
#include <unordered_map>
#include <vector>

class F {
public:
    // While one lives, each folder is listed once on the thread that made it, for a batch of
    // lookups in folders that do not change meanwhile (the characters of a whole ticket).
    class ListingScope {
    public:
        ListingScope();
        ~ListingScope();
        ListingScope(const ListingScope&) = delete;
        ListingScope& operator=(const ListingScope&) = delete;

    private:
        friend class F;
        ListingScope* _outer;
        std::unordered_map<std::string, std::vector<std::string>> _listings; // by full path
    };

    // "dir/prefix*": dir + "/" + every entry name of dir that begins with prefix, in listing
    // order. Only a last "*" is a wildcard; a pattern without "/" gives nothing.
    static std::vector<std::string> getFilePathsWithWildCard(const std::string& pattern);
    // Every entry name, files and folders alike, without "." and "..", as the directory yields
    // them; empty when it cannot be opened. Relative names go through the search paths.
    static std::vector<std::string> getFilesInDirectory(const std::string& directory);
    static std::string getJsonFilePath(int number, const std::string& name);
    // Only "/" separates here.
    static std::string getFileNameFromPath(const std::string& path, bool withExtension);
    static bool checkHash(const std::string& text, const std::string& hash);

private:
    static const std::vector<std::string>& _listing(const std::string& directory, std::vector<std::string>& storage);
};
