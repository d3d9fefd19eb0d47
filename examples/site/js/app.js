/* Fjord site script: navigation, pricing toggle, live stats and the demo chart.
   Runs after vendor.bundle.js and charts.bundle.js, which define window.fjordUi
   and window.fjordCharts. */
(function () {
  'use strict';

  var STATS_URL = '/api/public/stats?site=fj_site&period=7d';
  var REFRESH_MS = 30000;
  var numberFormat = new Intl.NumberFormat('en-GB');

  function $(selector, root) {
    return (root || document).querySelector(selector);
  }

  function $all(selector, root) {
    return Array.prototype.slice.call((root || document).querySelectorAll(selector));
  }

  // Mobile navigation -------------------------------------------------------

  function setupNavigation() {
    var toggle = $('.nav-toggle');
    var nav = $('.site-nav');
    if (!toggle || !nav) return;

    function close() {
      nav.classList.remove('is-open');
      toggle.setAttribute('aria-expanded', 'false');
    }

    toggle.addEventListener('click', function () {
      var open = nav.classList.toggle('is-open');
      toggle.setAttribute('aria-expanded', open ? 'true' : 'false');
      if (open) {
        var first = $('a', nav);
        if (first) first.focus();
      }
    });

    document.addEventListener('keydown', function (event) {
      if (event.key === 'Escape' && nav.classList.contains('is-open')) {
        close();
        toggle.focus();
      }
    });

    window.matchMedia('(min-width: 48rem)').addEventListener('change', function (query) {
      if (query.matches) close();
    });
  }

  // Pricing: monthly or yearly ----------------------------------------------

  function setupBillingToggle() {
    var radios = $all('input[name="period"]');
    if (radios.length === 0) return;

    function render(period) {
      $all('[data-price-monthly]').forEach(function (price) {
        var amount = period === 'yearly' ? price.getAttribute('data-price-yearly') : price.getAttribute('data-price-monthly');
        price.textContent = '€' + amount;
        var suffix = price.nextSibling;
        if (suffix && suffix.nodeType === Node.TEXT_NODE) {
          suffix.textContent = period === 'yearly' ? ' / year' : ' / month';
        }
      });
      try {
        localStorage.setItem('fjord:period', period);
      } catch (ignored) {
        // Private mode: the choice is simply not remembered.
      }
    }

    radios.forEach(function (radio) {
      radio.addEventListener('change', function () {
        if (radio.checked) render(radio.value);
      });
    });

    var saved = null;
    try {
      saved = localStorage.getItem('fjord:period');
    } catch (ignored) {
      saved = null;
    }
    if (saved === 'yearly' || saved === 'monthly') {
      radios.forEach(function (radio) {
        radio.checked = radio.value === saved;
      });
      render(saved);
    }
  }

  // Live statistics on the home page ------------------------------------------

  function formatDuration(seconds) {
    var minutes = Math.floor(seconds / 60);
    var rest = Math.round(seconds % 60);
    return minutes > 0 ? minutes + 'm\u00a0' + rest + 's' : rest + 's';
  }

  function renderStats(stats) {
    var fields = {
      visitors: numberFormat.format(stats.visitors),
      pageviews: numberFormat.format(stats.pageviews),
      bounce: Math.round(stats.bounceRate * 100) + '\u00a0%',
      duration: formatDuration(stats.visitDuration)
    };
    Object.keys(fields).forEach(function (key) {
      var element = $('[data-stat="' + key + '"]');
      if (element) element.textContent = fields[key];
    });
  }

  function fetchStats() {
    return fetch(STATS_URL, { headers: { Accept: 'application/json' }, credentials: 'omit' })
      .then(function (response) {
        if (!response.ok) throw new Error('stats request failed with ' + response.status);
        return response.json();
      });
  }

  function setupLiveStats() {
    var chartElement = $('[data-chart="visitors"]');
    if (!chartElement && !$('[data-stat]')) return;

    var chart = null;
    if (chartElement && window.fjordCharts) {
      chart = window.fjordCharts.lineChart(chartElement, {
        xKey: 'date',
        yKey: 'visitors',
        area: true,
        formatY: function (value) { return numberFormat.format(value); },
        formatX: function (date) {
          return new Date(date).toLocaleDateString('en-GB', { weekday: 'short', day: 'numeric' });
        }
      });
    }

    var timer = null;
    function refresh() {
      fetchStats()
        .then(function (stats) {
          renderStats(stats);
          if (chart) chart.update(stats.series);
        })
        .catch(function (error) {
          // The static numbers in the page stay; try again on the next tick.
          if (window.console) console.warn('[fjord]', error.message);
        });
    }

    function start() {
      if (timer === null) {
        refresh();
        timer = setInterval(refresh, REFRESH_MS);
      }
    }

    function stop() {
      if (timer !== null) {
        clearInterval(timer);
        timer = null;
      }
    }

    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') start();
      else stop();
    });

    if ('IntersectionObserver' in window && chartElement) {
      var observer = new IntersectionObserver(function (entries) {
        if (entries.some(function (entry) { return entry.isIntersecting; })) {
          observer.disconnect();
          start();
        }
      }, { rootMargin: '200px' });
      observer.observe(chartElement);
    } else {
      start();
    }
  }

  // Documentation: highlight the section in view -------------------------------

  function setupSectionHighlight() {
    var links = $all('.docs-sidebar a[href^="#"]');
    if (links.length === 0 || !('IntersectionObserver' in window)) return;

    var byId = {};
    links.forEach(function (link) {
      byId[link.getAttribute('href').slice(1)] = link;
    });

    var observer = new IntersectionObserver(function (entries) {
      entries.forEach(function (entry) {
        var link = byId[entry.target.id];
        if (!link || !entry.isIntersecting) return;
        links.forEach(function (other) { other.classList.remove('is-active'); });
        link.classList.add('is-active');
      });
    }, { rootMargin: '-20% 0px -70% 0px' });

    Object.keys(byId).forEach(function (id) {
      var section = document.getElementById(id);
      if (section) observer.observe(section);
    });
  }

  // Copy buttons on code blocks ---------------------------------------------

  function setupCopyButtons() {
    if (!navigator.clipboard) return;
    $all('.prose pre').forEach(function (block) {
      var button = document.createElement('button');
      button.type = 'button';
      button.className = 'copy-button';
      button.textContent = 'Copy';
      button.addEventListener('click', function () {
        navigator.clipboard.writeText(block.innerText.replace(/\n$/, '')).then(function () {
          button.textContent = 'Copied';
          setTimeout(function () { button.textContent = 'Copy'; }, 1500);
        });
      });
      block.appendChild(button);
    });
  }

  function ready(callback) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', callback);
    else callback();
  }

  ready(function () {
    setupNavigation();
    setupBillingToggle();
    setupLiveStats();
    setupSectionHighlight();
    setupCopyButtons();
  });
})();
