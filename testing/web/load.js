// Picks the title, the summary and the picture of the page it runs in.
var cTitle = document.title || '';
var cContent = (function () {
  var m = document.querySelector('meta[name="description"]');
  return m ? (m.getAttribute('content') || '') : '';
})();
var cImage = (function () {
  return document.images.length ? document.images[0].src : '';
})();
