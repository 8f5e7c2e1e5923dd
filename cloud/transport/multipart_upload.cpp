/*
 * Builds a multipart/form-data upload body in a temporary file and sends it as a file-bodied POST.
 * MultipartBodyWriter collects value fields and source files. write() puts each field, then each
 * file part (raw, or gzip-compressed through GzipStream), into a BodyFile and counts source bytes
 * for the preparation reporter. Adding a field or file after writing drops the written body, so
 * the next body_path() writes it again. upload_file fills a writer with the client's upload fields
 * and one source, gives the body's size to the upload reporter, and passes the body's descriptor
 * to https_request_file.
 */
#include "cloud/transport/multipart_upload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <system_error>

#include <zlib.h>

#include "cloud/service/client_state.h"
#include "cloud/transport/https_transport.h"
#include "core/catalog_ids.h"
#include "core/message_catalog.h"

namespace nimbarest {

using velquora::cpp_impl::TemporaryPath;

namespace {

using velquora::cpp_impl::MessageCatalog;

// Bytes asked for in each read from a source, and also the size of the deflate output buffer.
constexpr std::size_t kPieceSize = 65536;

// Reads errno when it is called, so callers build it directly after the failing system call.
std::system_error errno_error(const std::string& what) {
  return std::system_error(errno, std::generic_category(), what);
}

// A file descriptor closed when the holder goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  // The moved-from holder is left with -1, so only the new holder closes the descriptor.
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Gives up ownership: the destructor then skips closing, and whoever takes the returned
  // descriptor must close it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

Descriptor open_source(const std::string& path) {
  // O_NOFOLLOW makes the open fail when the last path component is a symbolic link; the thrown
  // message is the catalog text followed by the path, without errno.
  Descriptor source(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (source.get() < 0) {
    throw std::runtime_error(MessageCatalog::get_message(velquora::cpp_impl::kUploadSourceOpenMessage) + path);
  }
  return source;
}

// Reads the next piece of a source; 0 at its end, a read error throws.
std::size_t read_piece(const Descriptor& source, char* buffer, const std::string& path) {
  // A read interrupted by a signal (EINTR) is retried; a short read is returned as it is, so
  // callers keep calling until it returns 0.
  for (;;) {
    const ssize_t got = ::read(source.get(), buffer, kPieceSize);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw errno_error("reading " + path);
  }
}

// The explicit count lets the set hold a NUL, which would otherwise end a C string.
bool holds_any(const std::string& text, const char* characters, std::size_t count) {
  return text.find_first_of(characters, 0, count) != std::string::npos;
}

// A file name's quote and line breaks would end its header early.
std::string announced_name(const std::string& name) {
  // Quote, CR, LF and NUL become percent escapes, for example a"b becomes a%22b; every other byte
  // passes unchanged.
  std::string announced;
  for (const char c : name) {
    switch (c) {
      case '"': announced += "%22"; break;
      case '\r': announced += "%0D"; break;
      case '\n': announced += "%0A"; break;
      case '\0': announced += "%00"; break;
      default: announced += c;
    }
  }
  return announced;
}

std::string last_component(const std::string& path) {
  // The text after the last slash; a path without a slash comes back whole, and one ending in a
  // slash gives an empty name.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The body file, written with every write checked.
class MultipartBodyWriter::BodyFile {
 public:
  // O_EXCL with O_CREAT fails if the path already exists, so the body never goes into a file that
  // was there before.
  explicit BodyFile(const std::string& path)
      : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)) {
    if (fd_.get() < 0) throw errno_error("creating the upload body " + path);
  }

  void write(const char* data, std::size_t size) {
    while (size > 0) {
      // A partial write moves data forward and shrinks size until every byte is out; EINTR retries
      // the same write.
      const ssize_t written = ::write(fd_.get(), data, size);
      if (written < 0) {
        if (errno == EINTR) continue;
        throw errno_error("writing the upload body " + path_);
      }
      data += written;
      size -= static_cast<std::size_t>(written);
    }
  }
  void write(const std::string& text) { write(text.data(), text.size()); }

  void close() {
    // release() comes first, so the destructor does not close the descriptor a second time; a
    // failing close is reported as a failure of writing the body.
    if (::close(fd_.release()) != 0) throw errno_error("writing the upload body " + path_);
  }

 private:
  std::string path_;
  Descriptor fd_;
};

void MultipartBodyWriter::add_field(const std::string& name, const std::string& value) {
  // Names go inside a quoted header parameter, so they also exclude the double quote; values come
  // after the blank line, where only CR, LF and NUL are refused.
  if (holds_any(name, "\r\n\"\0", 4) || holds_any(value, "\r\n\0", 3)) {
    throw std::runtime_error("an upload form field holds a line break, a NUL or a quote in its name: " +
                             announced_name(name));
  }
  fields_.emplace_back(name, value);
  // A body already written no longer matches the fields, so it is dropped and the next write()
  // builds a new one.
  body_file_.reset();
}

void MultipartBodyWriter::add_file(std::unique_ptr<TemporaryPath> source, const std::string& name, bool gzip) {
  files_.push_back({std::move(source), name, gzip});
  body_file_.reset();
}

void MultipartBodyWriter::write() {
  // A body already written is reused, so repeated body_path() calls write it only once.
  if (body_file_) return;
  if (prepare_reporter_) prepare_reporter_->Start();
  // Held here until complete: a failed writing removes its part-written
  // body rather than leaving it to pass for a written one.
  auto holder = std::make_unique<TemporaryPath>("mltprt", "tmp", "", true, true);
  BodyFile body(holder->path());

  // Each field part ends with CRLF, so the next delimiter starts on its own line.
  const std::string delimiter = std::string("--") + kMultipartBoundary + "\r\n";
  // The count restarts with each writing, so a rewrite reports from zero instead of adding to an
  // earlier run.
  read_count_ = 0;
  for (const auto& [name, value] : fields_) {
    body.write(delimiter + "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n");
  }
  for (const FileEntry& file : files_) {
    // An empty name falls back to the source file's name: /tmp/x/model.bin gives model.bin, or
    // model.bin.gz when compressed.
    std::string part_name = file.name.empty() ? last_component(file.source->path()) : file.name;
    if (file.gzip) part_name += ".gz";
    body.write(delimiter + "Content-Disposition: form-data; name=\"file\"; filename=\"" + announced_name(part_name) +
               "\"\r\n\r\n");
    if (file.gzip) {
      write_gzip_part(body, file.source->path());
    } else {
      write_raw_part(body, file.source->path());
    }
  }
  // The standard closing delimiter, so the last part's content ends exactly
  // where the file does.
  body.write(std::string("\r\n--") + kMultipartBoundary + "--\r\n");
  body.close();
  // The holder becomes the body only after close succeeds; an exception before this point leaves
  // body_file_ empty, so the next write() starts over.
  body_file_ = std::move(holder);
}

const std::string& MultipartBodyWriter::body_path() {
  // Writes on first use and throws whatever write() throws; the reference stays valid until a
  // field or file is added or the writer goes.
  write();
  return body_file_->path();
}

void MultipartBodyWriter::count_read(std::size_t bytes) {
  // A running total of source bytes, not body bytes, summed over all file parts of this writing.
  read_count_ += bytes;
  if (prepare_reporter_) prepare_reporter_->Report(read_count_);
}

void MultipartBodyWriter::write_raw_part(BodyFile& body, const std::string& source_path) {
  const Descriptor source = open_source(source_path);
  std::vector<char> buffer(kPieceSize);
  while (const std::size_t got = read_piece(source, buffer.data(), source_path)) {
    body.write(buffer.data(), got);
    count_read(got);
  }
}

// A gzip stream written through to the body file.
class MultipartBodyWriter::GzipStream {
 public:
  // A failing deflateInit2 is reported as std::bad_alloc.
  explicit GzipStream(BodyFile& body) : body_(body), out_(kPieceSize) {
    // 15 window bits, plus 16 for the gzip header and trailer.
    if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::bad_alloc();
  }
  GzipStream(const GzipStream&) = delete;
  GzipStream& operator=(const GzipStream&) = delete;
  // deflateEnd frees zlib's state even when a write threw before finish() was reached.
  ~GzipStream() { deflateEnd(&stream_); }

  void write(const char* data, std::size_t size) { deflate_into_body(data, size, Z_NO_FLUSH); }
  // The rest and the trailer.
  void finish() {
    if (deflate_into_body(nullptr, 0, Z_FINISH) != Z_STREAM_END) throw std::runtime_error(kFailure);
  }

 private:
  static constexpr const char* kFailure = "compressing the upload body";

  int deflate_into_body(const char* data, std::size_t size, int flush) {
    // zlib takes its input through a non-const pointer; finish() passes a null pointer with size
    // 0.
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream_.avail_in = static_cast<uInt>(size);
    int status;
    do {
      stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
      stream_.avail_out = static_cast<uInt>(out_.size());
      // A full output buffer (avail_out 0) means more output may be pending, so the loop writes it
      // out 64 KiB at a time and calls deflate again until room is left over; with Z_FINISH the
      // last call returns Z_STREAM_END.
      status = deflate(&stream_, flush);
      if (status == Z_STREAM_ERROR) throw std::runtime_error(kFailure);
      // Only the produced bytes are written: the buffer size minus the room deflate left free.
      body_.write(out_.data(), out_.size() - stream_.avail_out);
    } while (stream_.avail_out == 0);
    return status;
  }

  BodyFile& body_;
  std::vector<char> out_;
  z_stream stream_{};
};

void MultipartBodyWriter::write_gzip_part(BodyFile& body, const std::string& source_path) {
  const Descriptor source = open_source(source_path);
  GzipStream compressed(body);
  std::vector<char> buffer(kPieceSize);
  while (const std::size_t got = read_piece(source, buffer.data(), source_path)) {
    compressed.write(buffer.data(), got);
    count_read(got);
  }
  // Without finish the gzip stream would lack its remaining data and trailer.
  compressed.finish();
}

std::uint64_t file_size(const std::string& path) {
  // Opening first gives the catalog message when the file cannot be opened; the size then comes
  // from the open descriptor.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    throw std::runtime_error(MessageCatalog::get_message(velquora::cpp_impl::kFileSizeOpenMessage) + path);
  }
  struct stat status {};
  const int result = ::fstat(fileno(file), &status);
  std::fclose(file);
  if (result != 0) throw errno_error("reading the size of " + path);
  return static_cast<std::uint64_t>(status.st_size);
}

void upload_file(std::unique_ptr<TemporaryPath> source, bool gzip, velquora::IProgressReporter* prepare_reporter,
                 velquora::IProgressReporter& upload_reporter) {
  MultipartBodyWriter writer(prepare_reporter);
  // The store's fields come first, in their given order, then the single source under its own file
  // name.
  for (const auto& [name, value] : client_state().upload_fields) writer.add_field(name, value);
  writer.add_file(std::move(source), "", gzip);
  // The body is written here, before its size is taken, so the reported total matches what is
  // sent; the reference lives as long as writer, which is until this function returns.
  const std::string& body_path = writer.body_path();
  upload_reporter.SetTotal(file_size(body_path));
  // Reporting 0 shows the start of the upload before the first write step.
  upload_reporter.Report(0);

  HttpsFileRequest request;
  request.timeout = remote_timeout_setting();
  request.proxy = http_proxy_setting();
  request.message.version(11);
  request.message.set(http::field::accept, "*/*");
  Descriptor body(::open(body_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (body.get() < 0) {
    throw boost::system::system_error(errno, boost::system::generic_category(), "opening " + body_path);
  }
  boost::beast::file file;
  // release() hands the descriptor to beast::file, so only the file closes it.
  file.native_handle(body.release());
  boost::system::error_code error;
  request.message.body().reset(std::move(file), error);
  if (error) throw boost::system::system_error(error, "opening " + body_path);
  request.message.set(http::field::content_type, std::string("multipart/form-data; boundary=") + kMultipartBoundary);
  request.message.method(http::verb::post);
  // The response is dropped: a transport failure or a status of 400 or more throws from
  // https_request_file.
  https_request_file(request, request.proxy, upload_reporter);
}

}  // namespace nimbarest
