#pragma once
// Paths as the program builds them, on a file system that respects case.
#include <string>

// dir + "/" + name; an empty dir (a drive root held as "C:") gives "/" + name.
std::string JoinPath(const std::string& dir, const std::string& name);

// The path as it exists on disk: when path does not exist as written, each component is
// looked up without regard to case (an exact match wins; among several matches the first
// in byte order). Components that exist nowhere are kept as given, so a new file is
// created with the name the program gives it.
std::string ResolvePath(const std::string& path);

// Pieces of a path: "/a/b/NAME.DAT" -> directory "/a/b", file name "NAME.DAT",
// base name "NAME", extension ".DAT" (empty when none). A file in the root, or a name
// without a directory, has the empty text as its directory (JoinPath's root).
std::string PathDirectory(const std::string& path);
std::string PathFileName(const std::string& path);
std::string PathBaseName(const std::string& path);
std::string PathExtension(const std::string& path);

// Wildcard match of * and ? without regard to case (Windows-1252 upper case); "*.*"
// matches every name, names without a dot included.
bool MatchesPattern(const std::string& name, const std::string& pattern);
bool HasWildcards(const std::string& text);
