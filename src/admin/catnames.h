#pragma once
// Catalog names as catalog maintenance takes them, and the small texts it shows.
#include <string>
#include <vector>

// 1 to 8 letters and digits.
bool IsValidCatalogName(const std::string& name);

// The part of a catalog's index file names that comes from its name: the first six
// characters, upper-cased, padded with "X" (COINS -> COINSX, STAMPCOL -> STAMPC).
std::string IndexNameStem(const std::string& name);

// The first catalog among others (other than name itself and except) whose index files
// would carry the same names as name's, or an empty text when there is none.
std::string IndexNameClash(const std::string& name, const std::vector<std::string>& others,
                           const std::string& except = std::string());

// The catalogs of dir: the base names of its NAME.DAT files that are valid catalog
// names, upper-cased, in alphabetical order.
std::vector<std::string> CatalogNamesIn(const std::string& dir);

// kilobytes laid out by the pattern "####.#": the whole part without leading zeros, a
// point, one rounded decimal without a trailing zero (5.3, 12., a lone "." for 0).
std::string FormatReserveEstimate(float kilobytes);
