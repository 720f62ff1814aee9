// Where the pages show pictures and avatars from. Online, straight from their web
// addresses; in a window opened on an archive without network, from the files and the
// stored avatars that the archive's folder keeps, so that nothing is ever requested.
// The web address stays what the picture's actions copy and save.
#pragma once

#include <QString>
#include <functional>
#include <string>

namespace loomhaven {

struct PictureSources {
  // What a web picture is shown from; empty: it is not shown.
  std::function<QString(const std::string& address)> picture;
  // What a person's avatar is shown from, by account number; empty: the name stands in.
  std::function<QString(const std::string& uin)> avatar;

  // Unset: the web addresses themselves.
  QString picture_source(const QString& address) const {
    return picture && !address.isEmpty() ? picture(address.toStdString()) : address;
  }
  QString avatar_source(const std::string& uin, const QString& web_address) const {
    return avatar ? avatar(uin) : web_address;
  }
};

}  // namespace loomhaven
