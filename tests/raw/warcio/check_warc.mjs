// Reads a raw-answer WARC file the way an outside tool would, and compares it with what
// the writer was given. Usage: node check_warc.mjs FILE.warc.gz EXPECTED.json
//
// EXPECTED.json is a list of {uri, status, body_base64}, one per response record, in
// order. The records are read with warcio; the payload digests are computed here, not
// taken from warcio; the gzip members are walked here with node:zlib, since warcio reads a
// file that stops in the middle of a member without a word. Exits 1 on any difference.
import { readFileSync } from "node:fs";
import { createHash } from "node:crypto";
import zlib from "node:zlib";
import { WARCParser } from "warcio";

const [file, expectedFile] = process.argv.slice(2);
if (!file || !expectedFile) {
  console.error("usage: node check_warc.mjs FILE.warc.gz EXPECTED.json");
  process.exit(2);
}
const problems = [];

// RFC 4648 base32, upper case, padded.
function base32(bytes) {
  const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  let text = "";
  let buffer = 0;
  let bits = 0;
  for (const byte of bytes) {
    buffer = ((buffer << 8) | byte) & 0xffff;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      text += alphabet[(buffer >> bits) & 31];
    }
  }
  if (bits > 0) text += alphabet[(buffer << (5 - bits)) & 31];
  while (text.length % 8 !== 0) text += "=";
  return text;
}

function sha1Digest(bytes) {
  return "sha1:" + base32(createHash("sha1").update(bytes).digest());
}

// Every gzip member from the first byte to the last, each checked against its own CRC and
// length; returns how many there are.
function countMembers(bytes) {
  let at = 0;
  let count = 0;
  while (at < bytes.length) {
    if (bytes.length - at < 18 || bytes[at] !== 0x1f || bytes[at + 1] !== 0x8b || bytes[at + 2] !== 8) {
      problems.push(`bytes at ${at} are no gzip member (${bytes.length - at} bytes left)`);
      return count;
    }
    const flags = bytes[at + 3];
    let p = at + 10;
    if (flags & 4) p += 2 + bytes.readUInt16LE(p);
    if (flags & 8) p = bytes.indexOf(0, p) + 1;
    if (flags & 16) p = bytes.indexOf(0, p) + 1;
    if (flags & 2) p += 2;
    let inflated;
    try {
      inflated = zlib.inflateRawSync(bytes.subarray(p), { info: true });
    } catch (e) {
      problems.push(`member at ${at} is cut off or damaged: ${e.message}`);
      return count;
    }
    const trailer = p + inflated.engine.bytesWritten;
    if (trailer + 8 > bytes.length) {
      problems.push(`member at ${at} is cut off before its trailer`);
      return count;
    }
    if (bytes.readUInt32LE(trailer) !== zlib.crc32(inflated.buffer) ||
        bytes.readUInt32LE(trailer + 4) !== inflated.buffer.length % 2 ** 32) {
      problems.push(`member at ${at} fails its CRC or length`);
    }
    at = trailer + 8;
    ++count;
  }
  return count;
}

const bytes = readFileSync(file);
const expected = JSON.parse(readFileSync(expectedFile, "utf8"));
const members = countMembers(bytes);

let records = 0;
let responses = 0;
try {
  const parser = new WARCParser(async function* () { yield bytes; }());
  for await (const record of parser) {
    ++records;
    if (records === 1 && record.warcType !== "warcinfo") {
      problems.push(`the first record is ${record.warcType}, not warcinfo`);
    }
    if (record.warcType !== "response") continue;
    const index = responses++;
    const payload = await record.readFully(false);
    const where = `response ${index} (${record.warcTargetURI})`;
    if (record.warcPayloadDigest !== sha1Digest(payload)) {
      problems.push(`${where}: payload digest ${record.warcPayloadDigest}, computed ${sha1Digest(payload)}`);
    }
    const want = expected[index];
    if (!want) {
      problems.push(`${where}: a response record more than expected`);
      continue;
    }
    if (record.warcTargetURI !== want.uri) problems.push(`${where}: expected uri ${want.uri}`);
    const status = Number(record.httpHeaders?.statusCode);
    if (status !== want.status) problems.push(`${where}: status ${status}, expected ${want.status}`);
    if (!Buffer.from(payload).equals(Buffer.from(want.body_base64, "base64"))) {
      problems.push(`${where}: body differs from the one expected`);
    }
  }
} catch (e) {
  problems.push(`warcio could not read the file: ${e.message}`);
}

if (responses < expected.length) {
  problems.push(`${expected.length - responses} expected response records missing`);
}
if (members !== records) problems.push(`${members} gzip members for ${records} records`);

if (problems.length > 0) {
  for (const problem of problems) console.error(problem);
  process.exit(1);
}
console.log(`ok: ${records} records, ${responses} responses`);
