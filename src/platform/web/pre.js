// Runs inside hollowmoor.js before the program starts: the data files the page
// has fetched go into the folder the program reads them from. A file the page
// could not fetch is left out, and the program says so in the picture.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir("/data");
  var files = Module.dataFiles || {};
  Object.keys(files).forEach(function(name) {
    FS.writeFile("/data/" + name, files[name]);
  });
  Module.dataFiles = null;
});
