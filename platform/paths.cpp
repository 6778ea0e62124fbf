/*
 * Finds name parts by scanning in place, returning pointers into the caller's string, and joins
 * into a new string.
 */
#include "platform/paths.h"

#include <cstring>

const char* pathFileName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    // A path ending in a separator gives an empty name.
    return name;
}

const char* pathExtensionDot(const char* path)
{
    return std::strrchr(pathFileName(path), '.');
}

std::string pathJoin(const char* folder, const char* name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += pathSeparator;
    path += name;
    return path;
}
