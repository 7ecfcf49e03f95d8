#pragma once

// The region database "peilmodb" (provinces, cities and areas of China) that
// ships inside the program as a resource. SQLite needs a file, so the
// resource is copied into the caches folder on first use (and again when the
// shipped file changes) and opened from there, read-only.
//
// Tables: "province_data" (id, name, code), "city_data" (id, name,
// province_i, code), "area_data" (area_id, area_name, city_id, code).

#include <QString>

class RegionDatabase {
public:
    // The resource path of the shipped file.
    static QString resourcePath();
    // The file to open, copied out of the resource when needed; null when the
    // copy failed.
    static QString path();
};
