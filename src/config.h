// Accessor for an INI file beside the executable. Kept for a future
// configuration; the program reads and writes no file today.
#pragma once

#include <QString>

class Config
{
public:
    static Config &instance();

    void load();
    void save();

private:
    Config();
    static QString file_path();
};
