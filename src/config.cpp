/*
 * Keeps one process-wide Config, built on first use by instance(), whose load and save both open
 * config.ini beside the executable as an INI file with a GB2312 codec, then enter and leave the
 * "cfg" group without touching any key.
 */
#include "config.h"

#include <QCoreApplication>
#include <QSettings>

Config &Config::instance()
{
    // Trivially destructible, so nothing is registered for exit.
    static Config config;
    return config;
}

Config::Config()
{
    load();
}

QString Config::file_path()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini");
}

void Config::load()
{
    QSettings settings(file_path(), QSettings::IniFormat);
    settings.setIniCodec("GB2312");
    settings.beginGroup(QStringLiteral("cfg"));
    settings.endGroup();
}

void Config::save()
{
    QSettings settings(file_path(), QSettings::IniFormat);
    settings.setIniCodec("GB2312");
    settings.beginGroup(QStringLiteral("cfg"));
    settings.endGroup();
}
