namespace richtext {
void RegisterTextReaderWriterClasses() {}
void RegisterObjectClasses() {}
void RegisterRtfClasses() {}
}  // namespace richtext
