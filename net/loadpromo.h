#pragma once

// LoadPromo: the messages made from lines in groups of three (caption, text,
// link). n lines give (n + 1) div 3 messages: a final group of two lines is
// a message with an empty link; a single line left over is ignored.

#include "platform/datafolder.h"
#include "promolist.h"

#include <string>
#include <vector>

namespace net {

// The messages of the lines, each field cut to 255 characters.
std::vector<TPromoRecord> promoRecords(const std::vector<std::string>& lines);

// FPromo becomes the messages of the lines; no lines empty it.
void LoadPromo(PromoList& FPromo, const std::vector<std::string>& lines);

// FPromo becomes the messages of the file. False when the file is missing,
// cannot be read, is no regular file or is past kMaxMessagesFile; FPromo then
// stays as it was.
bool LoadPromoFile(PromoList& FPromo, const std::string& path);

inline constexpr const char* kPromoFile = "infa.txt";

// Where the messages are read: the user's copy, else the shipped one.
std::string promoReadPath(const platform::DataFolder& data);
// Where the runs write the messages, in the user's folder (made when missing).
std::string promoWritePath(const platform::DataFolder& data);

} // namespace net
