#pragma once
// Addresses in the maker's web folder: registry `WebOLDUrl`, then "53/fairu/"
// and a file name. Every fetch from there goes through platform/net, so it
// is HTTPS with the certificate verified or nothing.
#include <QString>

namespace services {

// `WebOLDUrl` with one "/" before "53/fairu/" and `fileName`, whether or not
// the setting ends in "/".
QString makerFileAddress(const QString& fileName);

// A file name the maker's texts may name: letters, digits, ".", "_" and "-",
// not beginning with ".", at most `maxLength` characters.
bool isPlainFileName(const QString& name, int maxLength = 255);

}  // namespace services
