#pragma once
// Conversions between the stored date and time texts ("mm-dd-yyyy", "hh:mm:ss") and the
// teacher's locale forms, the long date text of messages and reports, and the class chooser.
#include <string>

namespace data {

// Set by InitLocaleDateFormats: the locale's short date picture and the same with a
// four-digit year, as the gradebook windows use them for date entry.
extern std::string LocaleShortDateFormat;
extern std::string LocaleLongYearDateFormat;
void InitLocaleDateFormats();

// Texts that are not a valid date or time give an empty text.
std::string StoredDateToLocal(const std::string& stored);
std::string LocalDateToStored(const std::string& local);
std::string StoredTimeTo12Hour(const std::string& stored);
// "Tuesday December 22nd, 2009".
std::string StoredDateToLongText(const std::string& stored);

// Lets the teacher pick a class of the GBOOKS index in the shared file chooser. Returns true
// with entry -1 for "New File. . .", or with the chosen entry's number, file, comment and name.
bool SelectClassFile(bool offerNew, int& entry, std::string& file, std::string& comment, std::string& name);

}  // namespace data
